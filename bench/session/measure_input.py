#!/usr/bin/env python3
"""Input and command-run figures of the real binary in an 80x25 pseudo-terminal.

- paste: a bracketed paste of 1 MB at a prompt (menu E item 1), timed from its
  first byte to the message the answer then brings on row 25;
- idle child: wake-ups per second of the program while a command item runs an
  interactive /bin/sh that waits for input (voluntary and involuntary context
  switches of all its threads, over the idle period);
- output latency: a child that writes a monotonic time stamp every 200 ms;
  the delay until the stamp reaches the terminal.
Usage: measure_input.py path/to/velkarion [idle-seconds]
"""

import fcntl
import glob
import os
import pty
import re
import select
import struct
import sys
import tempfile
import termios
import time

MENU_A = b"Display Information About Professional Velkarion."


def start(binary, workdir, comspec=None):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(workdir)
        os.environ["TERM"] = "xterm-256color"
        os.environ["XDG_CONFIG_HOME"] = workdir  # Menu.dat of its own
        os.environ.pop("COMSPEC", None)
        if comspec:
            os.environ["COMSPEC"] = comspec
        os.execv(binary, [binary, "--mute"])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    flags = fcntl.fcntl(fd, fcntl.F_GETFL)
    fcntl.fcntl(fd, fcntl.F_SETFL, flags | os.O_NONBLOCK)
    return pid, fd


class Output:
    def __init__(self, fd):
        self.fd = fd
        self.data = b""

    def pump(self, wait):
        ready, _, _ = select.select([self.fd], [], [], wait)
        if not ready:
            return False
        try:
            chunk = os.read(self.fd, 65536)
        except (BlockingIOError, OSError):
            return False
        self.data += chunk
        return bool(chunk)

    def wait_for(self, text, limit=10.0, since=0):
        end = time.monotonic() + limit
        while time.monotonic() < end:
            if text in self.data[since:]:
                return True
            self.pump(0.05)
        return False

    def settle(self, quiet=0.3):
        while self.pump(quiet):
            pass


def write_all(fd, out, data):
    """Writes `data` while reading the program's output, so neither side blocks."""
    view = memoryview(data)
    while view:
        _, writable, _ = select.select([], [fd], [], 0.01)
        if writable:
            try:
                view = view[os.write(fd, view[:65536]):]
            except BlockingIOError:
                pass
        out.pump(0)


def stop(pid, fd):
    try:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
    except OSError:
        pass
    os.close(fd)


def measure_paste(binary, size=1 << 20):
    workdir = tempfile.mkdtemp(prefix="vk_input_")
    pid, fd = start(binary, workdir)
    out = Output(fd)
    assert out.wait_for(MENU_A), "no menu"
    out.settle()
    os.write(fd, b"e1")
    assert out.wait_for(b"Enter Directory Name:"), "no prompt"
    out.settle()
    mark = len(out.data)
    paste = b"\x1b[200~" + b"x" * size + b"\x1b[201~\r"
    started = time.monotonic()
    write_all(fd, out, paste)
    written = time.monotonic()
    found = out.wait_for(b"not run", limit=120.0, since=mark)
    taken = time.monotonic()
    stop(pid, fd)
    if not found:
        print("paste: the answer's message never came")
        return
    print(f"paste : {size} bytes at a prompt taken in {taken - started:.3f} s "
          f"(written in {written - started:.3f} s)")


def context_switches(pid):
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        with open(status) as lines:
            for line in lines:
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    total += int(line.split()[1])
    return total


def measure_idle_child(binary, seconds):
    workdir = tempfile.mkdtemp(prefix="vk_input_")
    pid, fd = start(binary, workdir, comspec="/bin/sh")
    out = Output(fd)
    assert out.wait_for(MENU_A), "no menu"
    out.settle()
    os.write(fd, b"x1")  # menu X item 1: the interpreter, interactive
    assert out.wait_for(b"Type Exit to Return"), "no shell"
    out.settle(1.0)
    before = context_switches(pid)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        out.pump(end - time.monotonic())
    after = context_switches(pid)
    stop(pid, fd)
    print(f"idle  : {(after - before) / seconds:.2f} wake-ups per second of the program "
          f"with an idle interactive /bin/sh ({after - before} in {seconds} s)")


# Each stamp on a cleared screen, in turn at two places, so the terminal is
# sent all of it (the renderer sends only what changed), and each digit
# followed by a letter of its place, so no run of one character is sent as a
# repeat.
STAMPER = """#!/usr/bin/env python3
import sys, time
for i in range(60):
    time.sleep(0.2)
    place = "\\x1b[5;1H" if i % 2 else "\\x1b[12;30H"
    digits = "%020d" % time.monotonic_ns()
    stamp = "".join(d + chr(ord("a") + n) for n, d in enumerate(digits))
    sys.stdout.write("\\x1b[2J" + place + "T=" + stamp + ";")
    sys.stdout.flush()
"""


def stamps(data):
    """The stamps whole in `data`, in nanoseconds."""
    pattern = b"T=" + b"".join(b"(\\d)" + bytes([ord("a") + n]) for n in range(20)) + b";"
    return [int(b"".join(match)) for match in re.findall(pattern, data)]


def measure_latency(binary):
    workdir = tempfile.mkdtemp(prefix="vk_input_")
    stamper = os.path.join(workdir, "stamper.py")
    with open(stamper, "w") as script:
        script.write(STAMPER)
    os.chmod(stamper, 0o755)
    pid, fd = start(binary, workdir, comspec=stamper)
    out = Output(fd)
    assert out.wait_for(MENU_A), "no menu"
    out.settle()
    os.write(fd, b"x1")
    delays = []
    seen = set()
    end = time.monotonic() + 15
    while time.monotonic() < end and len(delays) < 50:
        if out.pump(0.5):
            now = time.monotonic_ns()
            for stamp in stamps(out.data[-4096:]):
                if stamp not in seen:
                    seen.add(stamp)
                    delays.append((now - stamp) / 1e6)
    stop(pid, fd)
    delays.sort()
    if not delays:
        print("latency: no stamps seen")
        return
    median, p90 = delays[len(delays) // 2], delays[len(delays) * 9 // 10]
    print(f"output: from the child's write to the terminal, median {median:.3f} ms, "
          f"90% within {p90:.3f} ms, max {delays[-1]:.3f} ms ({len(delays)} stamps)")


def main():
    binary = os.path.abspath(sys.argv[1])
    idle_seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    measure_paste(binary)
    measure_idle_child(binary, idle_seconds)
    measure_latency(binary)


if __name__ == "__main__":
    main()
