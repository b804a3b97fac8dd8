// A school's web server with class folders: Debian's Apache httpd (mod_dav, mod_dav_fs, Basic
// authentication, its own ETags) as an ordinary process in a temporary folder on a free loopback
// port, and in front of it, on one origin with the built site, a small relay that can make the
// faults a real network makes: a stall, a lost answer, the server killed mid-write, refusals,
// a redirect to another host.
'use strict';
const { execFileSync, spawn } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const { serveFile } = require('./site_server');

const APACHE = process.env.FIGGLEBERRY_APACHE || '/usr/sbin/apache2';
const MODULES = '/usr/lib/apache2/modules';
// The folders' address on the relay's origin: /class/<name>/.
const CLASS_PATH = '/class/';

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function apacheConfig(root, port, runAs) {
  const modules = ['mpm_event', 'authn_core', 'authn_file', 'authz_core', 'authz_user', 'auth_basic',
                   'dav', 'dav_fs', 'alias', 'mime'];
  return [
    `ServerRoot ${root}`,
    `Listen 127.0.0.1:${port}`,
    'ServerName 127.0.0.1',
    ...modules.map((name) => `LoadModule ${name}_module ${MODULES}/mod_${name}.so`),
    // As root Apache must hand its workers to an account of their own.
    ...(runAs ? [`User ${runAs}`, `Group ${runAs}`] : []),
    `PidFile ${root}/httpd.pid`,
    `ErrorLog ${root}/error.log`,
    'LogLevel warn',
    `DefaultRuntimeDir ${root}`,
    `DavLockDB ${root}/class/.locks`,
    'TypesConfig /dev/null',
    `DocumentRoot ${root}/empty`,
    'FileETag MTime Size',
    `Alias ${CLASS_PATH} ${root}/class/`,
    `<Directory ${root}/class>`,
    '  Dav On',
    '  AllowOverride None',
    '  AuthType Basic',
    '  AuthName "Class folders"',
    `  AuthUserFile ${root}/users`,
    '  Require valid-user',
    '</Directory>',
    '',
  ].join('\n');
}

// Apache's own password format that needs no tool of its own: {SHA} and the digest in base64.
function passwordLine(user, password) {
  return `${user}:{SHA}${crypto.createHash('sha1').update(password).digest('base64')}\n`;
}

class Apache {
  constructor(root, port) {
    this.root = root;
    this.port = port;
    this.process = null;
  }

  async start() {
    const child = spawn(APACHE, ['-f', path.join(this.root, 'httpd.conf'), '-DFOREGROUND'],
                        { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
    let errors = '';
    child.stderr.on('data', (chunk) => { errors += chunk; });
    const exited = new Promise((resolve) => child.once('exit', resolve));
    this.process = child;
    this.exited = exited;
    const deadline = Date.now() + 10000;
    for (;;) {
      if (child.exitCode !== null) {
        const log = fs.readFileSync(path.join(this.root, 'error.log'), 'utf8');
        throw new Error(`apache2 did not start: ${errors}${log}`);
      }
      if (await this.answers()) return;
      if (Date.now() > deadline) throw new Error(`apache2 did not answer on port ${this.port}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  answers() {
    return new Promise((resolve) => {
      const socket = net.connect(this.port, '127.0.0.1', () => {
        socket.destroy();
        resolve(true);
      });
      socket.on('error', () => resolve(false));
    });
  }

  // `signal`: SIGTERM stops it as an administrator would, SIGKILL as a power cut does.
  async stop(signal = 'SIGTERM') {
    if (!this.process || this.process.exitCode !== null) return;
    // The whole group: a parent killed alone would leave its workers serving.
    process.kill(-this.process.pid, signal);
    await this.exited;
    for (let tries = 0; tries < 100 && await this.answers(); ++tries) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    fs.rmSync(path.join(this.root, 'httpd.pid'), { force: true });
  }
}

// Forwards one request to Apache and hands back its answer whole: status, headers and body.
function forward(port, request, body) {
  return new Promise((resolve, reject) => {
    const upstream = http.request({
      host: '127.0.0.1', port, method: request.method, path: request.url,
      headers: { ...request.headers, host: `127.0.0.1:${port}`, connection: 'close' },
    }, (answer) => {
      const chunks = [];
      answer.on('data', (chunk) => chunks.push(chunk));
      answer.on('end', () => resolve({ status: answer.statusCode, headers: answer.headers, body: Buffer.concat(chunks) }));
      answer.on('error', reject);
    });
    upstream.on('error', reject);
    upstream.end(body);
  });
}

function readBody(request) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => resolve(Buffer.concat(chunks)));
    request.on('error', reject);
  });
}

// Starts the server. `classes` maps a class name to its files ({ 'Jenny.DAT': ' 1 + 1 =\r\n' });
// `users` maps user names to passwords; `siteFiles` adds files to the site ({ 'classes.json': ... }).
// What it returns:
//   origin, folderUrl(name)        the site (at origin/) and a class folder's address
//   filePath(name, file), read(name, file)   a file on the server's disk
//   apache.stop(signal), apache.start()      the server itself down and up
//   fault({ method, kind, status, times })   the next matching requests go wrong (see below)
//   counts                          requests by method, and Apache's answers by method and
//                                   status ('PUT 412'), since the last resetCounts()
//   close()
async function startClassServer({ site, classes = {}, users = { teacher: 'chalk' }, siteFiles = {} }) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'figgleberry-webdav-'));
  // The workers, www-data under root, must pass through to the class folders.
  fs.chmodSync(root, 0o755);
  fs.mkdirSync(path.join(root, 'empty'));
  fs.writeFileSync(path.join(root, 'users'), Object.entries(users).map(([u, p]) => passwordLine(u, p)).join(''));
  for (const [name, files] of Object.entries(classes)) {
    fs.mkdirSync(path.join(root, 'class', name), { recursive: true });
    for (const [file, text] of Object.entries(files)) {
      fs.writeFileSync(path.join(root, 'class', name, file), text, 'latin1');
    }
  }
  fs.mkdirSync(path.join(root, 'class'), { recursive: true });
  const runAs = process.getuid?.() === 0 ? 'www-data' : null;
  const port = await freePort();
  fs.writeFileSync(path.join(root, 'httpd.conf'), apacheConfig(root, port, runAs));
  // The workers write the class folders; the rest of the folder stays root's.
  const owner = runAs ? execFileSync('id', ['-u', runAs]).toString().trim() : null;
  const chownClasses = () => {
    if (!runAs) return;
    const own = (file) => {
      fs.chownSync(file, Number(owner), Number(owner));
      if (fs.statSync(file).isDirectory()) fs.readdirSync(file).forEach((entry) => own(path.join(file, entry)));
    };
    own(path.join(root, 'class'));
  };
  chownClasses();
  const apache = new Apache(root, port);
  await apache.start();

  const faults = [];
  const counts = {};
  const sockets = new Set();
  const takeFault = (request) => {
    const at = faults.findIndex((f) => !f.method || f.method === request.method);
    if (at < 0) return null;
    const found = faults[at];
    if (--found.times <= 0) faults.splice(at, 1);
    return found;
  };

  let origin = null;
  const relay = http.createServer(async (request, response) => {
    const extra = siteFiles[new URL(request.url, origin).pathname.slice(1)];
    if (extra !== undefined) {
      response.writeHead(200, { 'Content-Type': 'application/json' });
      return response.end(extra);
    }
    if (!request.url.startsWith(CLASS_PATH)) return serveFile(site, request, response);
    counts[request.method] = (counts[request.method] || 0) + 1;
    const body = await readBody(request);
    const fault = takeFault(request);
    try {
      if (fault?.kind === 'stall') return; // never answered; the socket stays open
      if (fault?.kind === 'status') {
        response.writeHead(fault.status, fault.status === 401 ? { 'WWW-Authenticate': 'Basic realm="Class folders"' } : {});
        return response.end();
      }
      if (fault?.kind === 'answer') {
        response.writeHead(fault.status, fault.headers || {});
        return response.end(fault.body);
      }
      if (fault?.kind === 'redirect') {
        response.writeHead(307, { Location: `http://127.0.0.2:${port}${request.url}` });
        return response.end();
      }
      if (fault?.kind === 'drop') return request.socket.destroy(); // the request never reached the server
      const answer = await forward(port, request, body);
      if (fault?.kind === 'lose-answer') return request.socket.destroy();
      if (fault?.kind === 'kill') {
        await apache.stop('SIGKILL');
        return request.socket.destroy();
      }
      // The file changed between this device's read and its write.
      if (fault?.kind === 'after') await fault.then();
      const headers = { ...answer.headers };
      delete headers.connection;
      delete headers['transfer-encoding'];
      const seen = `${request.method} ${answer.status}`;
      counts[seen] = (counts[seen] || 0) + 1;
      response.writeHead(answer.status, headers);
      response.end(answer.body);
    } catch (error) {
      // Apache is down: the connection fails as it would without the relay.
      request.socket.destroy();
    }
  });
  relay.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => relay.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${relay.address().port}`;
  const filePath = (name, file) => path.join(root, 'class', name, file);

  return {
    get origin() {
      return origin;
    },
    root,
    siteFiles,
    apache,
    counts,
    folderUrl: (name) => `${origin}${CLASS_PATH}${encodeURIComponent(name)}/`,
    filePath,
    read: (name, file) => (fs.existsSync(filePath(name, file)) ? fs.readFileSync(filePath(name, file), 'latin1') : null),
    write: (name, file, text) => {
      fs.writeFileSync(filePath(name, file), text, 'latin1');
      chownClasses();
    },
    setPassword: (user, password) => fs.writeFileSync(path.join(root, 'users'), passwordLine(user, password)),
    // kind: 'status' (with status), 'answer' (status, headers, body), 'stall', 'redirect', 'drop' (lost before the server),
    // 'lose-answer' (written, answer lost), 'kill' (written, then the server killed, answer lost),
    // 'after' (answered after `then` ran).
    fault: (spec) => faults.push({ times: 1, ...spec }),
    clearFaults: () => faults.splice(0),
    resetCounts: () => Object.keys(counts).forEach((key) => delete counts[key]),
    close: async () => {
      for (const socket of sockets) socket.destroy();
      relay.close();
      await apache.stop();
      fs.rmSync(root, { recursive: true, force: true });
    },
  };
}

module.exports = { startClassServer };
