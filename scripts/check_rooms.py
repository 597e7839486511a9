#!/usr/bin/env python3
"""The rule of the rooms, checked over src/ (scripts/lint.sh runs it).

A room is a directory of src/ (src/sysinfo/probes belongs to sysinfo); src/main.cpp
is the launcher. Each room includes its own headers and those of the rooms named
for it in ALLOWED, never another's. Outside src/platform/ and src/main.cpp no file
includes a header other than the C++ standard library's (and the few packaged
libraries named in LIBRARIES), and none calls the host (the environment, the wall
or steady clock, local time, sleeping, starting processes): those reach a room
through the seams it declares. Prints each finding as FILE:LINE: what, and exits 1
when there is one.

    check_rooms.py [ROOT]   ROOT: the tree holding src/ (default: this script's ../)
"""

import pathlib
import re
import sys

# The rooms each room may include besides itself. The arrows run one way:
# platform implements the seams the subsystems declare; only main sees all.
ALLOWED = {
    "console": set(),
    "actions": {"console"},
    "tools": {"console"},
    "sysinfo": {"console"},
    "machine": {"console", "sysinfo"},
    "app": {"console", "actions", "tools", "sysinfo"},
    "dos": {"console", "actions", "sysinfo"},
    "platform": {"console", "actions", "sysinfo", "machine", "dos"},
}
HOST_ROOMS = {"platform", "main"}  # may include host headers and call the host

# Packaged libraries of plain logic a room outside platform may include.
LIBRARIES = {"machine": {"nlohmann/json.hpp"}}

# Host calls, matched in code with comments and literals blanked out.
HOST_CALLS = [
    (re.compile(r"\b(?:secure_)?getenv\s*\(|\benviron\b"), "reads the environment"),
    (re.compile(r"\b(?:setenv|unsetenv|putenv|clearenv)\s*\("), "changes the environment"),
    (re.compile(r"\b(?:localtime|gmtime)(?:_r|_s)?\s*\(|\b(?:mktime|timegm|tzset|strftime|"
                r"ctime|asctime)\s*\("), "asks the host for local time"),
    (re.compile(r"(?:\bstd|(?<![\w.>)]))::time\s*\(|(?<![\w.>:])time\s*\(\s*(?:nullptr|NULL|0)\s*\)"),
     "reads the wall clock"),
    (re.compile(r"\b(?:system_clock|steady_clock|high_resolution_clock|file_clock)\s*::\s*now\b"),
     "reads a clock"),
    (re.compile(r"\b(?:sleep_for|sleep_until|usleep|nanosleep)\b"), "sleeps"),
    (re.compile(r"\bstd::system\s*\(|(?<![\w.>:])(?:system|popen|fork|vfork|posix_spawnp?|"
                r"exec[lv]p?e?)\s*\("), "starts a process"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def room_of(relative):
    """The room of a path relative to src/, or None for a file outside any."""
    parts = relative.parts
    if parts == ("main.cpp",):
        return "main"
    return parts[0] if len(parts) > 1 else None


def blank_comments_and_literals(text):
    """The text with comments, string and character literals blanked (lines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if open_paren < 0 or end < 0 else end + len(delimiter) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def check_file(path, relative, findings):
    room = room_of(relative)
    shown = f"src/{relative.as_posix()}"
    if room is None or (room not in ALLOWED and room not in HOST_ROOMS):
        findings.append(f"{shown}: in no room of the rule (scripts/check_rooms.py names them)")
        return
    text = path.read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        kind, header = match.groups()
        if kind == '"':
            target = header.split("/")[0]
            if room != "main" and target != room and target not in ALLOWED[room]:
                findings.append(f"{shown}:{number}: the {room} room includes {header} "
                                f"of the {target} room")
        elif room not in HOST_ROOMS and ("." in header or "/" in header) and \
                header not in LIBRARIES.get(room, set()):
            findings.append(f"{shown}:{number}: host header <{header}> outside src/platform")
    if room in HOST_ROOMS:
        return
    code = blank_comments_and_literals(text)
    for number, line in enumerate(code.splitlines(), 1):
        if INCLUDE.match(line):
            continue
        for pattern, what in HOST_CALLS:
            found = pattern.search(line)
            if found:
                name = re.sub(r"\s*\(\s*$", "", found.group(0))
                findings.append(f"{shown}:{number}: {name} {what} outside src/platform "
                                "(the room reaches the host through its seams)")


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent / "..")
    src = root / "src"
    findings = []
    for path in sorted(src.rglob("*")):
        if path.suffix in (".cpp", ".hpp") and path.is_file():
            check_file(path, path.relative_to(src), findings)
    for finding in findings:
        print(finding)
    print(f"rooms: {len(findings)} finding(s)" if findings else "rooms: every include and host "
          "call keeps to the rule")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
