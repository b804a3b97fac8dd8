#!/usr/bin/env python3
"""The game's cost with and without a sound server, measured from outside as a user meets it.

Starts the game with no sound device at all, with a PulseAudio server of its own, and with a
PipeWire server of its own (pipewire, WirePlumber and pipewire-pulse, as desktops run it), once
through SDL's default driver and once through SDL's PipeWire driver. Each server has a null sink
that sleeps after 5 s without a stream, as a desktop's does, in a temporary folder; no system or
user daemon is touched, and the server is stopped at the end. For each it prints:
  - terminal: the time to the first screen and to the name prompt (the opening's length), and the
    sound libraries mapped and the streams open at the server at the prompt, while the opening's
    stream is still open: they tell the driver SDL took;
  - terminal: CPU and wakeups per second (context switches of all threads) at the main menu over
    SECONDS (20), of the game and of each server process, once the last tune has ended;
  - the playback streams open at the server and the sound libraries still mapped at the menu;
  - resident and proportional memory at the menu, terminal and window (on a virtual X display of
    its own), and whether any GL library is mapped; the window's time to appear: from just before
    the game starts until xdotool, asked again and again without a pause, finds it mapped.
Figures only: nothing here passes or fails. Usage: sound_server_bench.py GAME [SECONDS]
"""
import os, pty, select, shutil, signal, subprocess, sys, tempfile, time

here = os.path.dirname(os.path.abspath(__file__))
e2e_lib = os.path.join(here, '..', '..', 'tests', 'e2e', 'lib')
tick = os.sysconf('SC_CLK_TCK')


def cpu_seconds(pid):
    fields = open(f'/proc/{pid}/stat').read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick


def switches(pid):
    """Context switches of each thread, by thread id."""
    counts = {}
    for task in os.listdir(f'/proc/{pid}/task'):
        try:
            lines = open(f'/proc/{pid}/task/{task}/status').readlines()
        except OSError:
            continue  # the thread ended meanwhile
        counts[task] = sum(int(line.split()[1]) for line in lines
                           if line.startswith(('voluntary_ctxt_switches', 'nonvoluntary_ctxt_switches')))
    return counts


def wakeups(before, after):
    """Switches of the threads alive at both ends; a thread that came or went in between counts
    from its side of the interval."""
    return sum(after[task] - before.get(task, 0) for task in after)


GL_LIBRARIES = ('libGL', 'libEGL', 'libLLVM', '/dri/', '_dri.so')
SOUND_LIBRARIES = ('libSDL2', 'libpulse', 'libpipewire-0.3', 'libasound')


def mapped_libraries(pid, names):
    mapped = {line.split()[-1] for line in open(f'/proc/{pid}/maps') if len(line.split()) >= 6}
    return sorted(os.path.basename(path) for path in mapped if any(name in path for name in names))


def listed(names):
    return '; '.join(names) if names else 'none'


def memory(pid):
    values = {}
    for line in open(f'/proc/{pid}/smaps_rollup'):
        parts = line.split()
        if parts[0] in ('Rss:', 'Pss:'):
            values[parts[0][:-1]] = int(parts[1]) / 1024
    return values


class Game:
    def __init__(self, binary, env, folder):
        self.started = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.execve(binary, [binary], env)
        self.output = b''
        self.first = None

    def read_until(self, text, limit=15):
        giveup = time.monotonic() + limit
        while text not in self.output and time.monotonic() < giveup:
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    return None
                if self.first is None:
                    self.first = time.monotonic() - self.started
                self.output += chunk
        return time.monotonic() - self.started if text in self.output else None

    def drain(self, seconds):
        giveup = time.monotonic() + seconds
        while time.monotonic() < giveup:
            ready, _, _ = select.select([self.fd], [], [], 0.1)
            if ready:
                try:
                    os.read(self.fd, 65536)
                except OSError:
                    return

    def stop(self):
        os.kill(self.pid, signal.SIGTERM)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def session(binary, env, label, server, seconds, folder):
    game = Game(binary, env, folder)
    prompt = game.read_until(b'first')
    if prompt is None:
        print(f'{label}: the name prompt did not come')
        game.stop()
        return
    # The opening's stream stays open a second after its last note: it tells which driver SDL took.
    at_prompt = mapped_libraries(game.pid, SOUND_LIBRARIES)
    streams_at_prompt = server.streams(env) if server else []
    game.drain(0.3)
    os.write(game.fd, b'Ida\r')
    if game.read_until(b'like to do', 10) is None:
        print(f'{label}: the menu did not come')
        game.stop()
        return
    # The last tune's stream closes a second after its end, and the server's sink sleeps 5 s later.
    game.drain(7.0)
    watched = [('game', game.pid)] + (server.processes if server else [])
    before = {name: (cpu_seconds(pid), switches(pid)) for name, pid in watched}
    start = time.monotonic()
    game.drain(seconds)
    elapsed = time.monotonic() - start
    print(f'{label}: first screen {1000 * game.first:.0f} ms, name prompt {1000 * prompt:.0f} ms after start')
    print(f'  at the prompt: sound libraries mapped: {listed(at_prompt)}')
    if server:
        print(f'  at the prompt: streams open at the server: {listed(streams_at_prompt)}')
    total_cpu = total_rate = 0.0
    for name, pid in watched:
        cpu = 100 * (cpu_seconds(pid) - before[name][0]) / elapsed
        rate = wakeups(before[name][1], switches(pid)) / elapsed
        if name != 'game':
            total_cpu, total_rate = total_cpu + cpu, total_rate + rate
        print(f'  idle at the menu, {elapsed:.0f} s: {name} {cpu:.2f} % of a core, {rate:.1f} wakeups/s')
    if server and len(server.processes) > 1:
        print(f'  idle at the menu, {elapsed:.0f} s: the server\'s processes together {total_cpu:.2f} % of a core, '
              f'{total_rate:.1f} wakeups/s')
    if server:
        print(f'  at the menu: streams open at the server: {listed(server.streams(env))}')
    print(f'  at the menu: sound libraries mapped: {listed(mapped_libraries(game.pid, SOUND_LIBRARIES))}')
    held = memory(game.pid)
    print(f'  memory at the menu: {held["Rss"]:.2f} MB resident, {held["Pss"]:.2f} MB proportional (PSS)')
    game.stop()


def window_session(binary, env, label, folder):
    """The window on a virtual X display of its own: its time to appear, its memory at the menu."""
    with tempfile.TemporaryDirectory() as work:
        display_file = os.path.join(work, 'display')
        with open(display_file, 'w') as out:
            xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(out.fileno()), '-screen', '0', '1600x1000x24',
                                     '-nolisten', 'tcp'], pass_fds=(out.fileno(),), stderr=subprocess.DEVNULL)
        try:
            for _ in range(100):
                if os.path.getsize(display_file) > 0:
                    break
                time.sleep(0.05)
            display = ':' + open(display_file).read().strip()
            xenv = dict(env, DISPLAY=display)
            started = time.monotonic()
            game = subprocess.Popen([binary, '--window'], env=xenv, cwd=folder, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # xdotool's own --sync looks only every half second, which the figure would be rounded up to.
            window = None
            while window is None and time.monotonic() - started < 20:
                found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', '^Figgleberry$'], env=xenv,
                                       capture_output=True, text=True)
                window = found.stdout.split()[0] if found.stdout.split() else None
            shown = time.monotonic() - started
            if window is None:
                print(f'{label}, window: the window did not appear')
                game.kill()
                return
            time.sleep(3.5)  # the opening
            subprocess.run(['xdotool', 'windowfocus', window], env=xenv)
            subprocess.run(['xdotool', 'type', '--delay', '40', 'Ida'], env=xenv)
            subprocess.run(['xdotool', 'key', 'Return'], env=xenv)
            time.sleep(2.0)
            held = memory(game.pid)
            gl = mapped_libraries(game.pid, GL_LIBRARIES)
            threads = len(os.listdir(f'/proc/{game.pid}/task'))
            print(f'{label}, window: shown {1000 * shown:.0f} ms after start; at the menu {held["Rss"]:.2f} MB '
                  f'resident, {held["Pss"]:.2f} MB proportional (PSS), {threads} threads; GL libraries mapped: '
                  f'{listed(gl)}')
            game.terminate()
            game.wait()
        finally:
            xvfb.terminate()
            xvfb.wait()


class PrivateServer:
    """A sound server of the benchmark's own, started through its shell library in the folder
    `work`: the library's start and stop functions run in one shell that stops the server when it
    is ended."""

    def __init__(self, library, start, stop, pids, names, streams, work):
        self.library, self.streams_function = os.path.join(e2e_lib, library), streams
        script = f'''source {self.library}; {start.format(work=work)} || exit 1
                     sleep infinity & sleeper=$!
                     trap '{stop}; kill $sleeper; exit 0' TERM
                     echo "$PULSE_SERVER ${{PIPEWIRE_RUNTIME_DIR:--}} {pids}"; wait'''
        self.shell = subprocess.Popen(['bash', '-c', script], stdout=subprocess.PIPE, text=True)
        line = self.shell.stdout.readline().split()
        self.started = len(line) == 2 + len(names)
        if self.started:
            self.env = {'PULSE_SERVER': line[0]}
            if line[1] != '-':
                self.env['PIPEWIRE_RUNTIME_DIR'] = line[1]
            self.processes = list(zip(names, (int(pid) for pid in line[2:])))

    def streams(self, env):
        listing = subprocess.run(['bash', '-c', f'source {self.library}; {self.streams_function}'], env=env,
                                 capture_output=True, text=True)
        return [' '.join(line.split()) for line in listing.stdout.splitlines()]

    def stop(self):
        self.shell.terminate()
        self.shell.wait()


SERVERS = {
    # Each sink sleeps after 5 s without a stream, as a desktop's: PulseAudio is told so, and it is
    # WirePlumber's own setting.
    'PulseAudio': ('private_pulseaudio.sh', 'start_private_pulseaudio {work} 5', 'stop_private_pulseaudio',
                   '$pulseaudio', ['server'], 'pulse_streams', 'pulseaudio'),
    'PipeWire': ('private_pipewire.sh', 'start_private_pipewire {work}', 'stop_private_pipewire', '$pipewire_pids',
                 ['pipewire', 'wireplumber', 'pipewire-pulse'], 'pipewire_streams', 'wireplumber'),
}


def with_server(kind, work, drivers, measure):
    """Runs measure(env, server, label) once for each (label, SDL_AUDIODRIVER or None) in drivers."""
    library, start, stop, pids, names, streams, program = SERVERS[kind]
    if shutil.which(program) is None:
        print(f'({kind} is not installed: no figures)')
        return
    server = PrivateServer(library, start, stop, pids, names, streams, os.path.join(work, kind))
    try:
        if not server.started:
            print(f'the private {kind} server did not start')
            return
        time.sleep(1)
        for label, driver in drivers:
            env = dict(base_env(), **server.env)
            if driver:
                env['SDL_AUDIODRIVER'] = driver
            measure(env, server, label)
    finally:
        server.stop()


def base_env():
    env = dict(os.environ, TERM='xterm-256color')
    for name in ('PULSE_SERVER', 'PIPEWIRE_RUNTIME_DIR', 'PIPEWIRE_REMOTE', 'SDL_AUDIODRIVER'):
        env.pop(name, None)
    return env


def main():
    binary = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    with tempfile.TemporaryDirectory() as work:
        folder = os.path.join(work, 'play')
        os.mkdir(folder)

        def measure(env, server, label):
            session(binary, env, label, server, seconds, folder)
            window_session(binary, env, label, folder)

        # No sound device: no server to reach and no sound card for ALSA.
        measure(dict(base_env(), PULSE_SERVER='unix:/nonexistent', SDL_AUDIODRIVER='pulseaudio,alsa'), None,
                'no sound device')
        with_server('PulseAudio', work, [('private PulseAudio server, null sink', None)], measure)
        with_server('PipeWire', work, [('private PipeWire server, null sink, SDL\'s default driver', None),
                                       ('private PipeWire server, null sink, SDL\'s PipeWire driver', 'pipewire')],
                    measure)


main()
