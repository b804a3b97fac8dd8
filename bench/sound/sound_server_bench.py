#!/usr/bin/env python3
"""The game's cost with and without a sound server, measured from outside as a user meets it.

Starts the game, once with no sound device at all and once with a PulseAudio server of its own (a
null sink that sleeps after 5 s without a stream as a desktop's does, in a temporary folder; no
system or user daemon is touched, and the server is stopped at the end), and prints for each:
  - terminal: the time to the first screen and to the name prompt (the opening's length);
  - terminal: CPU and wakeups per second (context switches of all threads) at the main menu over
    SECONDS (20), of the game and of the server, once the last tune has ended;
  - the playback streams open at the server while the game waits at the menu;
  - resident and proportional memory at the menu, terminal and window (on a virtual X display of
    its own), and whether any GL library is mapped; the window's time to appear.
Figures only: nothing here passes or fails. Usage: sound_server_bench.py GAME [SECONDS]
"""
import os, pty, select, signal, subprocess, sys, tempfile, time

here = os.path.dirname(os.path.abspath(__file__))
pulse_lib = os.path.join(here, '..', '..', 'tests', 'e2e', 'lib', 'private_pulseaudio.sh')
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


def gl_libraries(pid):
    mapped = {line.split()[-1] for line in open(f'/proc/{pid}/maps') if len(line.split()) >= 6}
    return sorted(os.path.basename(path) for path in mapped if any(name in path for name in GL_LIBRARIES))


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


def session(binary, env, label, server_pid, seconds, folder):
    game = Game(binary, env, folder)
    prompt = game.read_until(b'first')
    if prompt is None:
        print(f'{label}: the name prompt did not come')
        game.stop()
        return
    game.drain(0.3)
    os.write(game.fd, b'Ida\r')
    if game.read_until(b'like to do', 10) is None:
        print(f'{label}: the menu did not come')
        game.stop()
        return
    # The last tune's stream closes a second after its end, and the server's sink sleeps 5 s later.
    game.drain(7.0)
    watched = [('game', game.pid)] + ([('server', server_pid)] if server_pid else [])
    before = {name: (cpu_seconds(pid), switches(pid)) for name, pid in watched}
    start = time.monotonic()
    game.drain(seconds)
    elapsed = time.monotonic() - start
    print(f'{label}: first screen {1000 * game.first:.0f} ms, name prompt {1000 * prompt:.0f} ms after start')
    for name, pid in watched:
        cpu = 100 * (cpu_seconds(pid) - before[name][0]) / elapsed
        rate = wakeups(before[name][1], switches(pid)) / elapsed
        print(f'  idle at the menu, {elapsed:.0f} s: {name} {cpu:.2f} % of a core, {rate:.1f} wakeups/s')
    if server_pid:
        streams = subprocess.run(['pactl', 'list', 'short', 'sink-inputs'], env=env, capture_output=True, text=True)
        print(f'  streams open at the server: {len(streams.stdout.splitlines())}')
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
            found = subprocess.run(['timeout', '20', 'xdotool', 'search', '--sync', '--onlyvisible', '--name',
                                    '^Figgleberry$'], env=xenv, capture_output=True, text=True)
            shown = time.monotonic() - started
            window = found.stdout.split()[0] if found.stdout.split() else None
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
            gl = gl_libraries(game.pid)
            threads = len(os.listdir(f'/proc/{game.pid}/task'))
            print(f'{label}, window: shown {1000 * shown:.0f} ms after start; at the menu {held["Rss"]:.2f} MB '
                  f'resident, {held["Pss"]:.2f} MB proportional (PSS), {threads} threads; GL libraries mapped: '
                  f'{", ".join(gl) if gl else "none"}')
            game.terminate()
            game.wait()
        finally:
            xvfb.terminate()
            xvfb.wait()


def main():
    binary = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20
    with tempfile.TemporaryDirectory() as work:
        folder = os.path.join(work, 'play')
        os.mkdir(folder)
        base = dict(os.environ, TERM='xterm-256color')
        base.pop('PULSE_SERVER', None)
        # No sound device: no server to reach and no sound card for ALSA.
        no_device = dict(base, PULSE_SERVER='unix:/nonexistent', SDL_AUDIODRIVER='pulseaudio,alsa')
        session(binary, no_device, 'no sound device', None, seconds, folder)
        window_session(binary, no_device, 'no sound device', folder)
        server = subprocess.Popen(['bash', '-c', f'source {pulse_lib}; start_private_pulseaudio {work} 5 || exit 1; '
                                   'echo "$PULSE_SERVER $pulseaudio"; exec sleep infinity'],
                                  stdout=subprocess.PIPE, text=True)
        line = server.stdout.readline().split()
        if len(line) != 2:
            print('the private PulseAudio server did not start')
            return
        address, pulse_pid = line[0], int(line[1])
        try:
            time.sleep(1)
            with_server = dict(base, PULSE_SERVER=address)
            session(binary, with_server, 'private PulseAudio server, null sink', pulse_pid, seconds, folder)
            window_session(binary, with_server, 'private PulseAudio server, null sink', folder)
        finally:
            os.kill(pulse_pid, signal.SIGTERM)
            server.kill()
            server.wait()


main()
