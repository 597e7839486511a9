#!/usr/bin/env python3
"""The real program in an 80x25 pseudo-terminal, measured beside its peers.

Usage: compare_program.py path/to/velkarion [--rounds N] [--idle SECONDS]

Each round starts every program afresh, in an order that turns from round to
round, and the figures printed are the medians over the rounds with the
ratio to each peer (program / peer: below 1.0 the program does better):

  start-up      start to the end of the first paint, its bytes, resident memory
                after it, shared libraries mapped (and whether SDL is), against
                `dialog --menu` and `whiptail --menu` when they are installed
  keys          bytes written and delay to the first byte for Down and Right,
                and for a lone Esc (at the menu it ends the program)
  idle          CPU and wake-ups per second in the menu and in the clock, with
                dialog's menu beside the first
  command item  through COMSPEC set to a small script: `cat` of a 5 MB text file
                and `seq 1 200000` in MB/s of the child's output, against the
                same child on a raw pseudo-terminal read and inside tmux; an idle
                child's wake-ups of the program (tmux: server and client); the
                delay from a child's write to the terminal's first byte

Only the Python standard library is used; dialog, whiptail and tmux are
optional (Debian: apt-get install dialog whiptail tmux).
"""

import argparse
import fcntl
import os
import pty
import select
import shutil
import signal
import statistics
import struct
import tempfile
import termios
import time

ROWS, COLUMNS = 25, 80
QUIET = 0.03  # a gap this long ends a burst of output
DOWN, RIGHT, ESC = b"\x1b[B", b"\x1b[C", b"\x1b"
MENU_ITEMS = ["a", "one", "b", "two", "c", "three", "d", "four", "e", "five", "f", "six"]
PEERS = {
    "dialog": ["dialog", "--menu", "Pick one", "15", "50", "6"] + MENU_ITEMS,
    "whiptail": ["whiptail", "--menu", "Pick one", "15", "50", "6"] + MENU_ITEMS,
}

# The command interpreter the program is given: what it does is chosen by
# VKB_MODE, and it stamps the wall time around its output in VKB_DIR.
COMSPEC_SCRIPT = """#!/bin/sh
stamp() { date +%s.%N > "$VKB_DIR/$1"; }
case "$VKB_MODE" in
  cat) stamp start; cat "$VKB_DIR/text"; stamp end ;;
  seq) stamp start; seq 1 200000; stamp end ;;
  idle) stamp start; read -r line; stamp end ;;
  ticks) exec python3 "$VKB_DIR/ticks.py" ;;
esac
"""

# Writes a line every 200 ms, logging the wall time just before each write.
TICKS_SCRIPT = """import os, sys, time
log = open(os.path.join(os.environ["VKB_DIR"], "ticks"), "w")
time.sleep(0.5)
for i in range(20):
    log.write("%.6f\\n" % time.time()); log.flush()
    os.write(1, b"tick %d\\r\\n" % i)
    time.sleep(0.2)
open(os.path.join(os.environ["VKB_DIR"], "end"), "w").close()
"""


class Session:
    """A program running on a pseudo-terminal of 80x25 that this script reads."""

    def __init__(self, argv, env, cwd):
        self.started = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(cwd)
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.ended = False
        self.tail = b""
        self.application_keys = False

    def read_burst(self, first_wait=2.0, quiet=QUIET, limit=10.0):
        """Output until a quiet gap: (bytes, time of the first byte, time of the last)."""
        data, first, last = b"", None, None
        deadline = time.monotonic() + limit
        wait = first_wait
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], wait)
            if not ready:
                break
            chunk = self.read_some()
            if not chunk:
                break
            now = time.monotonic()
            first = first if first is not None else now
            last = now
            data += chunk
            wait = quiet
        return data, first, last

    def read_some(self):
        try:
            chunk = os.read(self.fd, 1 << 16)
        except OSError:
            self.ended = True
            return b""
        # Like a terminal, send cursor keys in the form the program asked for.
        seen = self.tail + chunk
        on, off = seen.rfind(b"\x1b[?1h"), seen.rfind(b"\x1b[?1l")
        if on != off:
            self.application_keys = on > off
        self.tail = seen[-8:]  # a mode change split between two reads
        return chunk

    def drain(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end and not self.ended:
            ready, _, _ = select.select([self.fd], [], [], max(0.0, end - time.monotonic()))
            if ready:
                self.read_some()

    def read_until_file(self, path, limit=120.0):
        end = time.monotonic() + limit
        while not os.path.exists(path) and time.monotonic() < end and not self.ended:
            ready, _, _ = select.select([self.fd], [], [], 0.01)
            if ready:
                self.read_some()
        self.drain(0.1)

    def type(self, keys):
        if self.application_keys and keys in (DOWN, RIGHT):
            keys = b"\x1bO" + keys[2:]
        os.write(self.fd, keys)

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self.drain(0.2)
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def schedstat(pids):
    """CPU seconds and times scheduled in, summed over the threads of `pids`."""
    cpu, runs = 0.0, 0
    for pid in pids:
        try:
            tasks = os.listdir(f"/proc/{pid}/task")
        except OSError:
            continue
        for task in tasks:
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                    fields = stat.read().split()
            except OSError:
                continue
            cpu += int(fields[0]) / 1e9
            runs += int(fields[2])
    return cpu, runs


def idle_figures(pids, seconds, session=None):
    """(% of one core, wake-ups per second) over `seconds`, reading what is written."""
    cpu0, runs0 = schedstat(pids)
    start = time.monotonic()
    if session:
        session.drain(seconds)
    else:
        time.sleep(seconds)
    wall = time.monotonic() - start
    cpu1, runs1 = schedstat(pids)
    return 100 * (cpu1 - cpu0) / wall, (runs1 - runs0) / wall


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def mapped_libraries(pid):
    with open(f"/proc/{pid}/maps") as maps:
        paths = {line.split()[-1] for line in maps if "/" in line}
    return sorted(p for p in paths if ".so" in os.path.basename(p))


def key_figures(session, key, presses=15):
    """(bytes per key, median delay to the first byte in ms)."""
    total, delays = 0, []
    for _ in range(presses):
        sent = time.monotonic()
        session.type(key)
        data, first, _ = session.read_burst(first_wait=1.0)
        total += len(data)
        if first is not None:
            delays.append(1000 * (first - sent))
    return total / presses, statistics.median(delays) if delays else float("nan")


def esc_delay_ms(session):
    sent = time.monotonic()
    session.type(ESC)
    _, first, _ = session.read_burst(first_wait=3.0)
    return 1000 * (first - sent) if first is not None else float("nan")


class Bench:
    def __init__(self, binary, idle_seconds):
        self.binary = binary
        self.idle_seconds = idle_seconds
        self.work = tempfile.mkdtemp(prefix="vk_compare_")
        self.comspec = os.path.join(self.work, "comspec.sh")
        with open(self.comspec, "w") as out:
            out.write(COMSPEC_SCRIPT)
        os.chmod(self.comspec, 0o755)
        with open(os.path.join(self.work, "ticks.py"), "w") as out:
            out.write(TICKS_SCRIPT)
        self.text_bytes = self.write_text(os.path.join(self.work, "text"))
        self.seq_bytes = sum(len(str(i)) + 1 for i in range(1, 200001))
        self.env = {k: v for k, v in os.environ.items() if k not in ("COMSPEC", "TMUX", "COLORTERM")}
        self.env.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8", VKB_DIR=self.work,
                        XDG_CONFIG_HOME=self.work)
        self.results = {}  # (section, figure, who) -> [values]

    @staticmethod
    def write_text(path):
        words = "the quick brown fox jumps over the lazy dog while ".split()
        lines, size, n = [], 0, 0
        while size < 5_000_000:
            width = 60 + n % 20
            line = ""
            while len(line) < width:
                line += words[(n + len(line)) % len(words)] + " "
            line = line[:width] + "\n"
            lines.append(line)
            size += len(line)
            n += 1
        with open(path, "w") as out:
            out.writelines(lines)
        return size

    def record(self, section, figure, who, value):
        self.results.setdefault((section, figure, who), []).append(value)

    def fresh_dir(self):
        return tempfile.mkdtemp(dir=self.work)

    def env_with(self, **extra):
        env = dict(self.env)
        env.update(extra)
        return env

    def clear_stamps(self):
        for name in ("start", "end", "ticks"):
            try:
                os.remove(os.path.join(self.work, name))
            except FileNotFoundError:
                pass

    # -- start-up, keys and idle ---------------------------------------------

    def startup(self, who, argv, session_figures):
        session = Session(argv, self.env, self.fresh_dir())
        data, _, last = session.read_burst(first_wait=5.0, quiet=0.05)
        if last is None:
            print(f"{who}: no output")
            session.close()
            return
        self.record("start-up", "start to end of first paint (ms)", who,
                    1000 * (last - session.started))
        self.record("start-up", "first paint (bytes)", who, len(data))
        self.record("start-up", "resident memory (kB)", who, resident_kb(session.pid))
        libraries = mapped_libraries(session.pid)
        self.record("start-up", "shared libraries mapped", who, len(libraries))
        self.record("start-up", "SDL mapped (1 = yes)", who,
                    int(any("SDL" in p for p in libraries)))
        session.drain(0.2)
        session_figures(session, who)
        session.close()

    def menu_figures(self, session, who):
        for name, key in (("Down", DOWN), ("Right", RIGHT)):
            per_key, delay = key_figures(session, key)
            self.record("keys", f"{name}: bytes per key", who, per_key)
            self.record("keys", f"{name}: delay to first byte (ms)", who, delay)
        session.drain(0.3)
        cpu, wakeups = idle_figures([session.pid], self.idle_seconds, session)
        self.record("idle", "menu: CPU (% of one core)", who, cpu)
        self.record("idle", "menu: wake-ups per second", who, wakeups)
        if who.startswith("velkarion"):
            session.type(b"d")  # the clock: menu " D ", item 2
            session.drain(0.3)
            session.type(b"2")
            session.drain(0.5)
            cpu, wakeups = idle_figures([session.pid], self.idle_seconds, session)
            self.record("idle", "clock: CPU (% of one core)", who, cpu)
            self.record("idle", "clock: wake-ups per second", who, wakeups)
            session.type(b"x")
            session.drain(0.5)
        self.record("keys", "lone Esc: delay to first byte (ms)", who, esc_delay_ms(session))

    # -- a command item's child ------------------------------------------------

    def menu_child(self, mode, menu_key, item_key):
        """The program, started with COMSPEC set to the script, opens a menu item.

        Returns the session and the program's CPU seconds before the item."""
        self.clear_stamps()
        session = Session([self.binary, "--mute"],
                          self.env_with(COMSPEC=self.comspec, VKB_MODE=mode), self.fresh_dir())
        session.read_burst(first_wait=5.0, quiet=0.1)
        session.type(menu_key)
        session.drain(0.2)
        cpu0, _ = schedstat([session.pid])
        session.type(item_key)
        return session, cpu0

    def program_child(self, mode):
        """Menu " C " item 3 runs its line through COMSPEC."""
        return self.menu_child(mode, b"c", b"3")

    def shell_child(self, mode):
        """Menu " X " item 1, "Shell to Dos", runs COMSPEC interactively."""
        return self.menu_child(mode, b"x", b"1")[0]

    def tmux_session(self, mode):
        self.clear_stamps()
        socket = f"vkbench{os.getpid()}"
        argv = ["tmux", "-L", socket, "-f", "/dev/null", "new-session", "-x", str(COLUMNS), "-y",
                str(ROWS), self.comspec]
        session = Session(argv, self.env_with(VKB_MODE=mode), self.fresh_dir())
        return session, socket

    def end_tmux(self, session, socket):
        session.close()
        os.system(f"tmux -L {socket} kill-server >/dev/null 2>&1")

    def tmux_pids(self, socket, client_pid):
        pids = [client_pid]
        try:
            out = os.popen(f"tmux -L {socket} display-message -p '#{{pid}}' 2>/dev/null").read()
            pids.append(int(out.strip()))
        except ValueError:
            pass
        return pids

    def stamps(self):
        with open(os.path.join(self.work, "start")) as a, open(os.path.join(self.work, "end")) as b:
            return float(a.read()), float(b.read())

    def throughput(self, mode, size):
        label = {"cat": "cat of a 5 MB text file (MB/s)", "seq": "seq 1 200000 (MB/s)"}[mode]
        # The program.
        session, cpu0 = self.program_child(mode)
        session.read_until_file(os.path.join(self.work, "end"))
        cpu1, _ = schedstat([session.pid])
        start, end = self.stamps()
        self.record("command item", label, "velkarion", size / (end - start) / 1e6)
        self.record("command item", label.replace("(MB/s)", "CPU seconds"), "velkarion",
                    cpu1 - cpu0)
        session.close()
        # The raw pseudo-terminal, read as fast as it comes.
        self.clear_stamps()
        raw = Session([self.comspec], self.env_with(VKB_MODE=mode), self.work)
        raw.drain(120)
        raw.close()
        start, end = self.stamps()
        self.record("command item", label, "raw pty", size / (end - start) / 1e6)
        # tmux.
        if shutil.which("tmux"):
            session, socket = self.tmux_session(mode)
            session.read_until_file(os.path.join(self.work, "end"))
            self.end_tmux(session, socket)
            start, end = self.stamps()
            self.record("command item", label, "tmux", size / (end - start) / 1e6)

    def idle_child(self):
        figure = "idle child: wake-ups per second"
        session = self.shell_child("idle")
        session.read_until_file(os.path.join(self.work, "start"), limit=10)
        session.drain(0.5)
        cpu, wakeups = idle_figures([session.pid], self.idle_seconds, session)
        self.record("command item", figure, "velkarion", wakeups)
        self.record("command item", "idle child: CPU (% of one core)", "velkarion", cpu)
        session.close()
        if shutil.which("tmux"):
            session, socket = self.tmux_session("idle")
            session.read_until_file(os.path.join(self.work, "start"), limit=10)
            session.drain(0.5)
            pids = self.tmux_pids(socket, session.pid)
            cpu, wakeups = idle_figures(pids, self.idle_seconds, session)
            self.record("command item", figure, "tmux", wakeups)
            self.record("command item", "idle child: CPU (% of one core)", "tmux", cpu)
            self.end_tmux(session, socket)

    def latency(self):
        def measure(session):
            arrivals = []
            end_file = os.path.join(self.work, "end")
            deadline = time.monotonic() + 30
            while not os.path.exists(end_file) and time.monotonic() < deadline:
                _, first, _ = session.read_burst(first_wait=0.5, quiet=0.02)
                if first is not None:
                    arrivals.append(time.time() - (time.monotonic() - first))
            with open(os.path.join(self.work, "ticks")) as log:
                stamps = [float(line) for line in log if line.strip()]
            delays = []
            for stamp in stamps:
                after = [a for a in arrivals if a >= stamp]
                if after:
                    delays.append(1000 * (min(after) - stamp))
            return delays

        figure = "child output to terminal, median (ms)"
        worst = "child output to terminal, max (ms)"
        session = self.shell_child("ticks")
        delays = measure(session)
        session.close()
        if delays:
            self.record("command item", figure, "velkarion", statistics.median(delays))
            self.record("command item", worst, "velkarion", max(delays))
        self.clear_stamps()
        raw = Session([self.comspec], self.env_with(VKB_MODE="ticks"), self.work)
        delays = measure(raw)
        raw.close()
        if delays:
            self.record("command item", figure, "raw pty", statistics.median(delays))
            self.record("command item", worst, "raw pty", max(delays))
        if shutil.which("tmux"):
            session, socket = self.tmux_session("ticks")
            delays = measure(session)
            self.end_tmux(session, socket)
            if delays:
                self.record("command item", figure, "tmux", statistics.median(delays))
                self.record("command item", worst, "tmux", max(delays))

    # -- the rounds -------------------------------------------------------------

    def run(self, rounds):
        programs = [("velkarion", [self.binary]), ("velkarion --mute", [self.binary, "--mute"])]
        programs += [(name, argv) for name, argv in PEERS.items() if shutil.which(argv[0])]
        for round_number in range(rounds):
            turn = round_number % len(programs)
            for who, argv in programs[turn:] + programs[:turn]:
                figures = self.menu_figures if who in ("velkarion", "dialog") else (
                    lambda session, name: None)
                self.startup(who, argv, figures)
            self.throughput("cat", self.text_bytes)
            self.throughput("seq", self.seq_bytes)
            self.idle_child()
            self.latency()
            print(f"round {round_number + 1} of {rounds} done", flush=True)
        self.report()
        shutil.rmtree(self.work, ignore_errors=True)

    def report(self):
        sections = []
        for section, figure, _ in self.results:
            if (section, figure) not in sections:
                sections.append((section, figure))
        current = None
        for section, figure in sections:
            if section != current:
                print(f"\n== {section}")
                current = section
            values = {who: statistics.median(v) for (s, f, who), v in self.results.items()
                      if (s, f) == (section, figure)}
            own = values.get("velkarion")
            line = f"  {figure:44s}"
            for who, value in values.items():
                line += f"  {who}: {value:,.2f}"
            ratios = [f"/{who} {own / value:.2f}" for who, value in values.items()
                      if own is not None and who != "velkarion" and not who.startswith("velkarion")
                      and value]
            if ratios:
                line += "   ratio " + " ".join(ratios)
            print(line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--idle", type=float, default=5.0, help="seconds of each idle figure")
    args = parser.parse_args()
    Bench(os.path.abspath(args.binary), args.idle).run(args.rounds)


if __name__ == "__main__":
    main()
