#!/usr/bin/env python3
"""The DOS layer's whole jobs beside the host tools a Linux user would run instead.

Usage: compare_dos.py path/to/vk_dos_run [--rounds N] [--work DIR] [--jobs NAME,...]
                      [--sizes 1,2,3] [--fresh] [--before path/to/older/vk_dos_run]

Each job runs through the real layer and host seam (vk_dos_run: the layer on a
console that shows nothing) and as the host tool on the same data, at three
sizes, interleaved (the order turns from round to round, after one run of
each that is not counted). Printed per row: the wall time of each (min,
median, max over the rounds), the ratio of the medians (DOS / host: at or
below the goal is met), and the peak resident memory of each with its ratio.
With --before, an earlier build of vk_dos_run runs in the same turns, and each
row ends with its median, its ratio to the host tool and the new one's ratio
to it (below 1.0 the change made the job faster).

The data sets are made once under --work (default: vk-dos-compare in the
temporary directory) and kept for the next run, so figures taken before and
after a change are of the same files; --fresh makes them anew. The largest
sizes take a few GB of disk and some minutes to make. Host tools: cp, find,
ls, grep, zip, tree, sort and sh (apt-get install zip tree); a job whose
tool is missing is left out. The pipe jobs run the same pipe in sh. The host tools' output goes to a file, as the DOS
layer's goes to its console.
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile

WORDS = ("the of and to in is was for that with as on by at from his an were are which this "
         "be or had not but what all when we there can been has more if will one so no out "
         "file disk drive copy tree backup volume sector cluster archive batch prompt").split()


def dos_path(path):
    """The DOS form of a host path on drive C: (the host's root)."""
    return "C:" + os.path.abspath(path).replace("/", "\\")


def text_bytes(rng, size, needle_every=0):
    """About `size` bytes of text lines; every `needle_every`th line holds "needle"."""
    lines, total, number = [], 0, 0
    while total < size:
        number += 1
        words = [rng.choice(WORDS) for _ in range(rng.randint(4, 14))]
        if needle_every and number % needle_every == 0:
            words.insert(rng.randint(0, len(words)), "needle")
        line = " ".join(words) + "\n"
        lines.append(line)
        total += len(line)
    return "".join(lines).encode()


def make_flat(directory, count, name, content=None):
    os.makedirs(directory)
    for i in range(1, count + 1):
        with open(os.path.join(directory, name % i), "wb") as out:
            if content:
                out.write(content(i))


def make_tree(directory, count, per_leaf=100, content=None):
    """`count` files, `per_leaf` to a directory, ten leaf directories to a branch."""
    made = 0
    leaf = 0
    while made < count:
        leaf_dir = os.path.join(directory, "branch_%03d" % (leaf // 10), "leaf_%02d" % (leaf % 10))
        os.makedirs(leaf_dir)
        for i in range(min(per_leaf, count - made)):
            made += 1
            with open(os.path.join(leaf_dir, "entry_%06d.dat" % made), "wb") as out:
                if content:
                    out.write(content(made))
        leaf += 1


class Job:
    """One row: how its data is made, the DOS lines and the host command on it."""

    def __init__(self, name, title, tool, sizes, make, dos, host, prepare=None, goal=1.0,
                 memory=None, note=None):
        self.name, self.title, self.tool, self.sizes = name, title, tool, sizes
        self.make, self.dos, self.host, self.prepare = make, dos, host, prepare
        # memory: None, ("host", from_size): at most the host tool's peak from that size
        # on, or ("bounded", megabytes): at most that much above the peak at the first size
        self.goal, self.memory, self.note = goal, memory, note


def clear(*paths):
    for path in paths:
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path)
        elif os.path.lexists(path):
            os.remove(path)


def small_text(i):
    return text_bytes(random.Random(i), 1000 + (i * 7919) % 3000)


def jobs():
    def copy_files_make(d, n):
        make_flat(os.path.join(d, "src"), n, "note%05d.txt", small_text)

    def copy_files_prepare(d):
        clear(os.path.join(d, "dst"))
        os.makedirs(os.path.join(d, "dst"))

    def copy_files_host(d):
        src = os.path.join(d, "src")
        names = sorted(n for n in os.listdir(src) if n.endswith(".txt"))
        return src, ["cp"] + names + [os.path.join(d, "dst")]

    def copy_big_make(d, n):
        os.makedirs(d)
        rng = random.Random(n)
        with open(os.path.join(d, "big.bin"), "wb") as out:
            block = rng.randbytes(1 << 20)
            for i in range(n):
                out.write(block[i % 4096:] + block[:i % 4096])

    def tree_make(d, n):
        make_tree(os.path.join(d, "tree"), n)

    def zip_make(d, megabytes):
        rng = random.Random(megabytes)
        target, made, index = megabytes << 20, 0, 0
        while made < target:
            size = rng.choice((2000, 8000, 30000, 120000, 400000))
            leaf = os.path.join(d, "tree", "part_%02d" % (index // 100), "sub_%d" % (index % 3))
            os.makedirs(leaf, exist_ok=True)
            with open(os.path.join(leaf, "doc_%05d.txt" % index), "wb") as out:
                out.write(text_bytes(rng, size))
            made += size
            index += 1

    def find_make(d, megabytes):
        os.makedirs(d)
        with open(os.path.join(d, "text.txt"), "wb") as out:
            piece = text_bytes(random.Random(megabytes), 1 << 20, needle_every=37)
            for _ in range(megabytes):
                out.write(piece)

    def xcopy_prepare(d):
        clear(os.path.join(d, "out"))

    def zip_prepare(d):
        clear(os.path.join(d, "dos.zip"), os.path.join(d, "host.zip"))

    def zip_host(d):
        tree = os.path.join(d, "tree")
        return tree, ["zip", "-r", "-q", os.path.join(d, "host.zip")] + sorted(os.listdir(tree))

    def copy_big_prepare(d):
        clear(os.path.join(d, "out.bin"))

    return [
        Job("copy-files", "COPY *.TXT of N files", "cp", [1000, 4000, 10000], copy_files_make,
            lambda d: (os.path.join(d, "src"), ["copy *.txt " + dos_path(os.path.join(d, "dst"))]),
            copy_files_host, copy_files_prepare),
        Job("copy-big", "COPY of an N MB file", "cp", [10, 100, 1000], copy_big_make,
            lambda d: (d, ["copy big.bin out.bin"]),
            lambda d: (d, ["cp", "big.bin", "out.bin"]), copy_big_prepare),
        Job("dir-s-b", "DIR /S /B of N files", "find", [1000, 10000, 100000], tree_make,
            lambda d: (os.path.join(d, "tree"), ["dir /s /b"]),
            lambda d: (os.path.join(d, "tree"), ["find", ".", "-type", "f"]), goal=1.5,
            note="DIR reads the hidden mark of every entry, which find skips"),
        Job("dir-o-n", "DIR /O:N of N files", "ls -l", [10000, 100000, 1000000],
            lambda d, n: make_flat(os.path.join(d, "flat"), n, "file_%07d.log"),
            lambda d: (os.path.join(d, "flat"), ["dir /o:n"]),
            lambda d: (os.path.join(d, "flat"), ["ls", "-l"]), memory=("host", 100000)),
        Job("find-c", 'FIND /C "needle" over N MB', "grep -c", [1, 10, 100], find_make,
            lambda d: (d, ['find /c "needle" text.txt']),
            lambda d: (d, ["grep", "-c", "needle", "text.txt"]), goal=1.2),
        Job("xcopy", "XCOPY /S /E of an N-file tree", "cp -r", [200, 2000, 20000],
            lambda d, n: make_tree(os.path.join(d, "tree"), n, content=small_text),
            lambda d: (d, ["xcopy tree\\*.* out\\ /s /e"]),
            lambda d: (d, ["cp", "-r", "tree", "out"]), xcopy_prepare, memory=("bounded", 1.0),
            note="memory bounded: at most 1 MB above its peak at the smallest size"),
        Job("pkzip", "PKZIP -rp of N MB", "zip -r", [2, 20, 200], zip_make,
            lambda d: (os.path.join(d, "tree"), ["pkzip -rp " + dos_path(os.path.join(d, "dos.zip"))
                                                 + " *.*"]),
            zip_host, zip_prepare, note="archive sizes compared (goal: within 2% of zip's)"),
        Job("tree-f", "TREE /F of N files", "tree", [1000, 10000, 100000], tree_make,
            lambda d: (os.path.join(d, "tree"), ["tree /f"]),
            lambda d: (os.path.join(d, "tree"), ["tree"])),
        # Pipes, beside the same pipe in the host's shell.
        Job("type-find", 'TYPE N MB | FIND /C "needle"', "grep -c", [1, 10, 50], find_make,
            lambda d: (d, ['type text.txt | find /c "needle"']),
            lambda d: (d, ["sh", "-c", "cat text.txt | grep -c needle"]), goal=1.2),
        Job("dir-sort", "DIR /S /B of N files | SORT", "find | sort", [1000, 10000, 100000],
            tree_make, lambda d: (os.path.join(d, "tree"), ["dir /s /b | sort"]),
            lambda d: (os.path.join(d, "tree"), ["sh", "-c", "find . | sort"]), goal=1.2),
    ]


def run(measure_run, argv, cwd, output):
    """(wall seconds, peak resident MB, exit status) of one run."""
    figures = output + ".figures"
    with open(output, "wb") as out:
        subprocess.run([measure_run, figures] + argv, cwd=cwd, stdout=out,
                       stderr=subprocess.DEVNULL, check=True)
    with open(figures) as numbers:
        wall, peak_kb, status = numbers.read().split()
    return float(wall), int(peak_kb) / 1024, int(status)


def dataset(job, size, work, fresh):
    directory = os.path.join(work, "%s-%s" % (job.name, size))
    stamp = os.path.join(directory, ".made")
    if fresh or not os.path.exists(stamp):
        clear(directory)
        print("  making %s %s ..." % (job.name, size), flush=True)
        job.make(directory, size)
        open(stamp, "w").close()
    return directory


def spread(values):
    return "%7.3f %7.3f %7.3f" % (min(values), statistics.median(values), max(values))


def measure(job, directory, vk_dos_run, rounds, scratch, before=None):
    cwd, lines = job.dos(directory)
    host_cwd, host_argv = job.host(directory)
    commands = {"dos": ([vk_dos_run] + lines, cwd), "host": (host_argv, host_cwd)}
    if before:
        commands["before"] = ([before] + lines, cwd)
    sides = list(commands)
    figures = {side: ([], []) for side in sides}
    failures = []
    archive_sizes = {}
    for round_number in range(rounds + 1):
        turn = round_number % len(sides)
        order = sides[turn:] + sides[:turn]
        for side in order:
            if job.prepare:
                job.prepare(directory)
            os.sync()
            argv, where = commands[side]
            wall, peak, status = run(os.path.join(os.path.dirname(vk_dos_run), "vk_measure_run"),
                                     argv, where, os.path.join(scratch, side + ".out"))
            if status != 0:
                failures.append("%s exit status %d" % (side, status))
            if round_number > 0:  # the first run of each only warms the caches
                figures[side][0].append(wall)
                figures[side][1].append(peak)
            if job.name == "pkzip" and side != "before":
                archive_sizes[side] = os.path.getsize(os.path.join(directory, side + ".zip"))
    extra = ""
    if archive_sizes:
        extra = "archive %.2f%% of zip's" % (100.0 * archive_sizes["dos"] / archive_sizes["host"])
    if job.name in ("find-c", "type-find"):
        with open(os.path.join(scratch, "dos.out"), "rb") as out:
            said = out.read().split(b":")[-1].strip()
        with open(os.path.join(scratch, "host.out"), "rb") as out:
            counted = out.read().strip()
        if said != counted:
            failures.append("FIND counted %s, grep %s" % (said.decode(), counted.decode()))
    if job.prepare:
        job.prepare(directory)
    return figures, failures, extra


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("vk_dos_run")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "vk-dos-compare"))
    parser.add_argument("--jobs", help="comma-separated job names (default: all)")
    parser.add_argument("--sizes", default="1,2,3", help="which of the three sizes, e.g. 1,2")
    parser.add_argument("--fresh", action="store_true", help="make the data sets anew")
    parser.add_argument("--before", help="an earlier vk_dos_run, timed in the same turns")
    args = parser.parse_args()
    vk_dos_run = os.path.abspath(args.vk_dos_run)
    before = os.path.abspath(args.before) if args.before else None
    wanted = set(args.jobs.split(",")) if args.jobs else None
    sizes = [int(s) - 1 for s in args.sizes.split(",")]
    os.makedirs(args.work, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="outputs-", dir=args.work)
    print("DOS layer (%s) / host tool, %d rounds, medians; seconds min median max; "
          "peak resident MB" % (vk_dos_run, args.rounds))
    header = "%-30s %8s | %-23s | %-23s | %5s %4s | %7s %7s %5s" % (
        "job", "N", "DOS layer", "host tool", "ratio", "goal", "DOS MB", "host MB", "ratio")
    print(header)
    try:
        for job in jobs():
            if wanted and job.name not in wanted:
                continue
            if not shutil.which(job.tool.split()[0]):
                print("%s: %s is not installed, left out" % (job.name, job.tool))
                continue
            first_peak = None
            for index in sizes:
                size = job.sizes[index]
                directory = dataset(job, size, args.work, args.fresh)
                figures, failures, extra = measure(job, directory, vk_dos_run, args.rounds, scratch,
                                                   before)
                dos_time, host_time = (statistics.median(figures[s][0]) for s in ("dos", "host"))
                dos_mb, host_mb = (statistics.median(figures[s][1]) for s in ("dos", "host"))
                ratio = dos_time / host_time
                memory = dos_mb / host_mb
                verdict = "" if ratio <= job.goal else "  OVER"
                first_peak = first_peak if index != sizes[0] else dos_mb
                if job.memory and job.memory[0] == "host" and size >= job.memory[1] and memory > 1:
                    verdict += "  MEMORY OVER"
                if job.memory and job.memory[0] == "bounded" and dos_mb > first_peak + job.memory[1]:
                    verdict += "  MEMORY GROWS"
                row = "%-30s %8s | %s | %s | %5.2f %4.1f | %7.1f %7.1f %5.2f%s" % (
                    job.title, size,
                    spread(figures["dos"][0]), spread(figures["host"][0]), ratio, job.goal,
                    dos_mb, host_mb, memory, verdict)
                if extra:
                    row += "  " + extra
                if before:
                    before_time = statistics.median(figures["before"][0])
                    row += "  | before %7.3f %5.2f, now/before %4.2f" % (
                        before_time, before_time / host_time, dos_time / before_time)
                for failure in sorted(set(failures)):
                    row += "  FAILED: " + failure
                print(row, flush=True)
    finally:
        clear(scratch)
    for job in jobs():
        if job.note and (not wanted or job.name in wanted):
            print("%s: %s (%s)" % (job.name, job.note, job.tool))


if __name__ == "__main__":
    sys.exit(main())
