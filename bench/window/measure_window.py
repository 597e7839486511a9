#!/usr/bin/env python3
"""Whole-program figures of the real binary in its window, under Xvfb.

Reports the time from starting `velkarion --window` to its window standing
on the display (mapped at its first picture), over several starts, and the
CPU and wake-ups the menu takes while it waits for a key: with the keyboard
(its cursor blinking) and while another window has it (the cursor steady).
Given the window benchmark too, runs it on the same display for the clock's
frames and CPU. Needs the Debian packages xvfb, xdotool and x11-apps.
Usage: measure_window.py path/to/velkarion [idle-seconds] [starts] [vk_window_bench]
"""

import os
import subprocess
import sys
import tempfile
import time


def start_display(screen="1280x1024x24"):
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
        pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    return server, ":" + number


def visible_window(env, name="^Velkarion$"):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                           env=env, capture_output=True, text=True)
    return found.stdout.split()


def focus(env, window):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)


def start_program(binary, env, workdir):
    begin = time.monotonic()
    program = subprocess.Popen([binary, "--window", "--mute"], env=env, cwd=workdir,
                               stdin=subprocess.DEVNULL)
    while not visible_window(env):
        if time.monotonic() - begin > 10:
            raise RuntimeError("no window within 10 s")
    return program, time.monotonic() - begin


def schedstat(pid):
    """CPU time in ns and the times the process was put on a CPU."""
    with open(f"/proc/{pid}/schedstat") as stat:
        fields = stat.read().split()
    return int(fields[0]), int(fields[2])


def measure_idle(program, seconds, what):
    before = schedstat(program.pid)
    time.sleep(seconds)
    after = schedstat(program.pid)
    used, runs = after[0] - before[0], after[1] - before[1]
    print(f"menu idle, {what}: {100 * used / (seconds * 1e9):.4f}% of a core over {seconds:.0f} s, "
          f"{runs / seconds:.2f} wake-ups/s, {used / 1000 / max(runs, 1):.1f} us each")


def main():
    binary = os.path.abspath(sys.argv[1])
    idle_seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    starts = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    bench = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
    server, display = start_display()
    env = dict(os.environ, DISPLAY=display)
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("WAYLAND_DISPLAY", None)
    try:
        with tempfile.TemporaryDirectory() as workdir:
            env["XDG_CONFIG_HOME"] = workdir  # Menu.dat of its own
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
            focus(env, visible_window(env)[0])
            time.sleep(2)
            measure_idle(program, idle_seconds, "with the keyboard")
            other = subprocess.Popen(["xlogo"], env=env, stderr=subprocess.DEVNULL)
            while not visible_window(env, "^xlogo$"):
                time.sleep(0.02)
            focus(env, visible_window(env, "^xlogo$")[0])
            time.sleep(1)
            measure_idle(program, idle_seconds, "another window with the keyboard")
            other.terminate()
            other.wait()
            program.terminate()
            program.wait()
        if bench:
            subprocess.run([bench, str(int(idle_seconds))], env=env, check=True)
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
