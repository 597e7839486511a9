#!/usr/bin/env python3
"""Whole-program figures of the real binary in its window, under Xvfb.

Reports the time from starting `velkarion --window` to its window standing
on the display (mapped at its first picture), over several starts, and the
CPU the menu takes while it waits for a key (its cursor blinking).
Needs the Debian packages xvfb and xdotool.
Usage: measure_window.py path/to/velkarion [idle-seconds] [starts]
"""

import os
import subprocess
import sys
import tempfile
import time


def start_display():
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    return server, ":" + number


def visible_window(env):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Velkarion$"],
                           env=env, capture_output=True, text=True)
    return found.stdout.split()


def start_program(binary, env, workdir):
    begin = time.monotonic()
    program = subprocess.Popen([binary, "--window", "--mute"], env=env, cwd=workdir,
                               stdin=subprocess.DEVNULL)
    while not visible_window(env):
        if time.monotonic() - begin > 10:
            raise RuntimeError("no window within 10 s")
    return program, time.monotonic() - begin


def cpu_ns(pid):
    with open(f"/proc/{pid}/schedstat") as stat:
        return int(stat.read().split()[0])


def main():
    binary = os.path.abspath(sys.argv[1])
    idle_seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    starts = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    server, display = start_display()
    env = dict(os.environ, DISPLAY=display)
    try:
        with tempfile.TemporaryDirectory() as workdir:
            times = []
            for _ in range(starts):
                program, elapsed = start_program(binary, env, workdir)
                times.append(elapsed * 1000)
                program.terminate()
                program.wait()
            times.sort()
            print(f"start to first frame: median {times[len(times) // 2]:.1f} ms, "
                  f"min {times[0]:.1f} ms, max {times[-1]:.1f} ms ({starts} starts)")
            program, _ = start_program(binary, env, workdir)
            time.sleep(2)
            before = cpu_ns(program.pid)
            time.sleep(idle_seconds)
            used = cpu_ns(program.pid) - before
            print(f"menu idle: {100 * used / (idle_seconds * 1e9):.4f}% of a core "
                  f"over {idle_seconds:.0f} s")
            program.terminate()
            program.wait()
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
