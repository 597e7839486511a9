#!/usr/bin/env python3
"""Whole-program figures of the real binary in an 80x25 pseudo-terminal.

Reports the terminal bytes and the time per menu key (Down, Right), the idle
CPU of the menu wait, and the clock screen's bytes and CPU per second.
Usage: measure_session.py path/to/velkarion [idle-seconds]
"""

import fcntl
import os
import pty
import select
import struct
import sys
import tempfile
import termios
import time


def start(binary, workdir):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(workdir)
        os.environ["TERM"] = "xterm-256color"
        os.environ["XDG_CONFIG_HOME"] = workdir  # Menu.dat of its own
        os.environ.pop("COMSPEC", None)
        os.execv(binary, [binary, "--mute"])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def read_until_quiet(fd, quiet=0.15, limit=5.0):
    """Bytes the program writes until it has been quiet for `quiet` seconds."""
    data = b""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
    return data


def cpu_seconds(pid):
    """CPU time of the process in seconds, to the nanosecond (scheduler statistics)."""
    try:
        with open(f"/proc/{pid}/schedstat") as stat:
            return int(stat.read().split()[0]) / 1e9
    except OSError:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def key_figures(fd, key, name, presses=20):
    total = 0
    started = time.monotonic()
    first_byte_delays = []
    for _ in range(presses):
        sent = time.monotonic()
        os.write(fd, key)
        ready, _, _ = select.select([fd], [], [], 2.0)
        if ready:
            first_byte_delays.append(time.monotonic() - sent)
        total += len(read_until_quiet(fd, quiet=0.05))
    elapsed = time.monotonic() - started
    delays = sorted(first_byte_delays)
    median = delays[len(delays) // 2] * 1000 if delays else float("nan")
    print(f"{name:6s}: {total / presses:7.0f} bytes per key, first output after "
          f"{median:.2f} ms (median of {presses}); {elapsed:.1f} s for all")


def measure(binary, idle_seconds):
    workdir = tempfile.mkdtemp(prefix="vk_measure_")
    pid, fd = start(binary, workdir)
    first = read_until_quiet(fd, quiet=0.3)
    print(f"first screen: {len(first)} bytes")
    key_figures(fd, b"\x1b[B", "Down")
    key_figures(fd, b"\x1b[C", "Right")

    read_until_quiet(fd)
    cpu_before, wall_before = cpu_seconds(pid), time.monotonic()
    idle_bytes = 0
    changes = 0
    while time.monotonic() - wall_before < idle_seconds:
        chunk = read_until_quiet(fd, quiet=1.5, limit=1.5)
        if chunk:
            changes += 1
        idle_bytes += len(chunk)
    cpu = cpu_seconds(pid) - cpu_before
    wall = time.monotonic() - wall_before
    print(f"menu idle: {100 * cpu / wall:.3f}% of one core over {wall:.1f} s, "
          f"{idle_bytes} bytes written in {changes} updates")

    # The clock: menu " D " item 2.
    os.write(fd, b"d")
    read_until_quiet(fd)
    os.write(fd, b"2")
    read_until_quiet(fd, quiet=0.5)
    cpu_before, wall_before = cpu_seconds(pid), time.monotonic()
    clock_bytes = 0
    while time.monotonic() - wall_before < idle_seconds:
        clock_bytes += len(read_until_quiet(fd, quiet=2.0, limit=2.0))
    cpu = cpu_seconds(pid) - cpu_before
    wall = time.monotonic() - wall_before
    print(f"clock: {100 * cpu / wall:.3f}% of one core, {clock_bytes / wall:.0f} bytes per second")

    os.write(fd, b"x")
    read_until_quiet(fd)
    os.write(fd, b"\x1b")
    os.waitpid(pid, 0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    measure(os.path.abspath(sys.argv[1]), float(sys.argv[2]) if len(sys.argv) > 2 else 10.0)
