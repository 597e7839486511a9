#!/usr/bin/env python3
"""scripts/check_rooms.py on planted trees: each case is one file of src/ and
the findings expected of it (none for what the rule allows)."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 1 else str(
    pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_rooms.py")

# (file under src/, its text, the findings expected, each a piece of one line)
CASES = [
    # Includes across the rule.
    ("dos/a.cpp", '#include "app/menu_engine.hpp"\n',
     ["src/dos/a.cpp:1: the dos room includes app/menu_engine.hpp of the app room"]),
    ("console/a.hpp", '#include "actions/actions.hpp"\n', ["src/console/a.hpp:1: the console room"]),
    ("tools/a.cpp", '#include "platform/terminal/system_clock.hpp"\n',
     ["src/tools/a.cpp:1: the tools room includes platform/"]),
    ("sysinfo/probes/a.cpp", '#include "machine/pc_model.hpp"\n',
     ["src/sysinfo/probes/a.cpp:1: the sysinfo room includes machine/"]),
    ("platform/dos/a.cpp", '#include "app/settings.hpp"\n', ["the platform room includes app/"]),
    # Includes the rule allows.
    ("dos/b.cpp", '#include "dos/shell.hpp"\n#include "console/cp437.hpp"\n'
                  '#include "actions/actions.hpp"\n#include "sysinfo/probes/machine.hpp"\n'
                  '#include <filesystem>\n#include <cstdlib>\n', []),
    ("platform/dos/b.cpp", '#include <unistd.h>\n#include <sys/stat.h>\n#include "dos/dos_host.hpp"\n'
                           '#include "platform/machine/drive_map.hpp"\n', []),
    ("main.cpp", '#include "app/application.hpp"\n#include "platform/terminal/terminfo.hpp"\n'
                 '#include <cstdlib>\nint main() { return std::getenv("X") != nullptr; }\n', []),
    ("machine/b.cpp", '#include <nlohmann/json.hpp>\n#include "sysinfo/probes/machine.hpp"\n', []),
    # Host headers outside platform.
    ("dos/c.cpp", '#include <unistd.h>\n', ["src/dos/c.cpp:1: host header <unistd.h>"]),
    ("app/c.cpp", '#  include <sys/stat.h>\n', ["src/app/c.cpp:1: host header <sys/stat.h>"]),
    ("console/c.cpp", '#include <time.h>\n', ["host header <time.h>"]),
    ("tools/c.cpp", '#include <nlohmann/json.hpp>\n', ["host header <nlohmann/json.hpp>"]),
    # Host calls outside platform.
    ("dos/d.cpp", 'auto p = std::getenv("PATH");\n', ["src/dos/d.cpp:1: getenv reads the environment"]),
    ("dos/e.cpp", 'int x;\nconst char* p = getenv ("HOME");\n', ["src/dos/e.cpp:2: getenv reads the environment"]),
    ("app/d.cpp", 'void f() { setenv("A", "b", 1); }\n', ["src/app/d.cpp:1: setenv changes the environment"]),
    ("dos/f.cpp", 'std::tm* t = std::localtime(&s);\n', ["src/dos/f.cpp:1: localtime asks the host for local time"]),
    ("dos/g.cpp", 'localtime_r(&s, &t);\n', ["src/dos/g.cpp:1: localtime_r asks the host for local time"]),
    ("tools/d.cpp", 'auto now = std::chrono::system_clock::now();\n', ["system_clock::now"]),
    ("console/d.cpp", 'auto t = steady_clock :: now();\n', ["reads a clock"]),
    ("sysinfo/d.cpp", 'std::time_t t = std::time(nullptr);\n', ["std::time reads the wall clock"]),
    ("sysinfo/e.cpp", 'auto t = time(NULL);\n', ["time(NULL)", "wall clock"]),
    ("actions/d.cpp", 'std::this_thread::sleep_for(d);\n', ["sleep_for", "sleeps"]),
    ("actions/e.cpp", 'std::system("ls");\n', ["std::system starts a process"]),
    ("actions/f.cpp", 'FILE* f = popen(line, "r");\n', ["popen starts a process"]),
    ("app/e.cpp", 'extern char** environ;\n', ["environ", "reads the environment"]),
    # What only looks like a host call.
    ("dos/h.cpp", '// getenv("PATH") is the host\'s, read by the seam\n'
                  '/* std::localtime(&t) */\nconst char* text = "getenv(\\"X\\") and time(nullptr)";\n'
                  'auto r = R"(localtime_r(&a, &b))";\nLocalTime now = console.Now();\n'
                  'fs::last_write_time(path, stamp);\nhost.EnvironmentValue("PATH");\n'
                  'int a = 1\'000;\nstd::string DosTime(const LocalTime& time);\n'
                  'shell.system(x); host->system(y);\n', []),
    # A directory that is no room.
    ("gadgets/a.cpp", "int x;\n", ["src/gadgets/a.cpp: in no room of the rule"]),
]


class CheckRoomsTest(unittest.TestCase):
    def run_on(self, relative, text):
        with tempfile.TemporaryDirectory() as root:
            path = pathlib.Path(root, "src", relative)
            path.parent.mkdir(parents=True)
            path.write_text(text)
            done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
            return done.returncode, done.stdout.splitlines()[:-1]

    def test_each_planted_file(self):
        for relative, text, expected in CASES:
            with self.subTest(relative=relative, text=text):
                code, findings = self.run_on(relative, text)
                self.assertEqual(code, 1 if expected else 0, findings)
                if expected:
                    self.assertEqual(len(findings), 1, findings)
                    for piece in expected:
                        self.assertIn(piece, findings[0])

    def test_the_tree_keeps_the_rule(self):
        done = subprocess.run([sys.executable, CHECKER], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout)


if __name__ == "__main__":
    unittest.main()
