#!/usr/bin/env python3
"""Records what real programs write to an 80x25 terminal, for the emulator tests.

Each entry runs one program in a pseudo-terminal (TERM=xterm-256color), types
its keys with pauses between them, and keeps everything the program wrote, up
to 48 KiB. Run it from this directory to record the corpus again, or only the
entries named:

    python3 capture_corpus.py [NAME]...
"""

import os
import pty
import sys
import select
import shutil
import struct
import fcntl
import tempfile
import termios
import time

LIMIT = 48 * 1024
LICENSE = "/usr/share/common-licenses/GPL-3"


def make_listing_dir():
    root = tempfile.mkdtemp(prefix="vk_corpus_")
    for name in ["notes.txt", "caf\u00e9.md", "\u65e5\u672c\u8a9e.txt", "na\u0131\u0308ve",
                 "build.sh", "archive.tar.gz", "photo.png", "very-long-file-name-" + "x" * 70]:
        with open(os.path.join(root, name), "w") as out:
            out.write("x" * len(name))
    os.chmod(os.path.join(root, "build.sh"), 0o755)
    os.mkdir(os.path.join(root, "src"))
    os.mkdir(os.path.join(root, "docs"))
    os.symlink("notes.txt", os.path.join(root, "link"))
    os.symlink("missing", os.path.join(root, "broken"))
    os.mkfifo(os.path.join(root, "pipe"))
    return root


def capture(argv, keys=(), env_extra=None, settle=0.4):
    pid, fd = pty.fork()
    if pid == 0:
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8",
                   COLUMNS="80", LINES="25")
        env.update(env_extra or {})
        os.execvpe(argv[0], argv, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    data = b""
    pending = list(keys)
    next_key = time.monotonic() + settle
    while True:
        timeout = max(0.0, next_key - time.monotonic()) if pending else 2.0
        ready, _, _ = select.select([fd], [], [], timeout)
        if ready:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
        elif pending and time.monotonic() >= next_key:
            os.write(fd, pending.pop(0))
            next_key = time.monotonic() + settle
        elif not pending:
            break
    try:
        os.kill(pid, 9)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)
    return data[:LIMIT]


def main():
    listing = make_listing_dir()
    entries = {
        "ls_long_colour": (["ls", "-la", "--color=always", listing], ()),
        "ls_columns_colour": (["ls", "-C", "--color=always", "/usr/bin"], ()),
        "seq": (["seq", "1", "6000"], ()),
        "license_text": (["cat", LICENSE], ()),
        "ls_wide_colour": (["ls", "-l", "--color=always", "/usr/lib/x86_64-linux-gnu"], ()),
        "less_pages": (["less", LICENSE], [b" ", b" ", b"b", b"/License\r", b"G", b"g", b"q"]),
        "vim_scrolling": (["vim", "-u", "NONE", "-N", "-n", "-i", "NONE", LICENSE],
                          [b"\x04", b"\x04", b"\x15", b"50G", b":set nu\r", b"Gk", b"\x02",
                           b"ggOinserted line\x1b", b"dd", b":q!\r"]),
        "dialog_menu": (["dialog", "--menu", "Pick one", "15", "50", "5", "a", "one", "b",
                         "two", "c", "three", "d", "four", "e", "five", "f", "six"],
                        [b"\x1b[B", b"\x1b[B", b"\x1b[B", b"\x1b[A", b"\r"]),
        "dialog_menu_acs": (["dialog", "--menu", "Pick one", "15", "50", "5", "a", "one", "b",
                             "two", "c", "three"], [b"\x1b[B", b"\r"],
                            {"LANG": "C", "LC_ALL": "C"}),
        "whiptail_msgbox": (["whiptail", "--msgbox", "A message box with some text in it", "10",
                             "50"], [b"\r"]),
        "grep_colour": (["grep", "-n", "-i", "--color=always", "licen[sc]e", LICENSE], ()),
    }
    only = sys.argv[1:]
    for name, entry in entries.items():
        if only and name not in only:
            continue
        argv, keys = entry[0], entry[1]
        env = entry[2] if len(entry) > 2 else None
        if shutil.which(argv[0]) is None:
            print(f"{name}: {argv[0]} not installed, skipped")
            continue
        data = capture(argv, keys, env)
        with open(f"{name}.out", "wb") as out:
            out.write(data)
        print(f"{name}: {len(data)} bytes")
    shutil.rmtree(listing)


if __name__ == "__main__":
    main()
