#!/usr/bin/env python3
"""Terminal bytes of the real binary's paints in an 80x25 pseudo-terminal.

Reports the bytes of the first picture of the menu and of one colour change
in the 256-colour viewer (menu D, item 5: Up steps the colour), for each
TERM / COLORTERM pair given, by default xterm-256color with and without
COLORTERM=truecolor and tmux-256color.
Usage: measure_paints.py path/to/velkarion [TERM[:COLORTERM]]...
"""

import fcntl
import os
import pty
import struct
import sys
import tempfile
import termios

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "session"))
from measure_session import read_until_quiet  # noqa: E402


def start(binary, workdir, term, colorterm):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(workdir)
        os.environ["TERM"] = term
        os.environ["XDG_CONFIG_HOME"] = workdir  # Menu.dat of its own
        os.environ.pop("COLORTERM", None)
        os.environ.pop("NO_COLOR", None)
        if colorterm:
            os.environ["COLORTERM"] = colorterm
        os.environ.pop("COMSPEC", None)
        os.execv(binary, [binary, "--mute"])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def measure(binary, term, colorterm, presses=9):
    workdir = tempfile.mkdtemp(prefix="vk_paints_")
    pid, fd = start(binary, workdir, term, colorterm)
    first = read_until_quiet(fd, quiet=0.3)
    os.write(fd, b"d")
    read_until_quiet(fd, quiet=0.3)
    os.write(fd, b"5")
    read_until_quiet(fd, quiet=0.3)
    changes = []
    for _ in range(presses):
        os.write(fd, b"\x1b[A")
        changes.append(len(read_until_quiet(fd, quiet=0.2)))
    os.write(fd, b"\x1b")
    read_until_quiet(fd)
    os.write(fd, b"\x1b")
    read_until_quiet(fd, quiet=0.2)
    os.waitpid(pid, 0)
    label = term + (" COLORTERM=" + colorterm if colorterm else "")
    # A step whose colour looks the same at this depth redraws only the number.
    shown = [c for c in changes if c > 100] or changes
    print(f"{label:40s} first paint {len(first):6d} bytes, viewer colour change "
          f"{median(shown):5d} bytes (median of {len(shown)} of {presses} steps; all: {changes})")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    pairs = sys.argv[2:] or ["xterm-256color", "xterm-256color:truecolor", "tmux-256color"]
    for pair in pairs:
        term, _, colorterm = pair.partition(":")
        measure(os.path.abspath(sys.argv[1]), term, colorterm)
