#pragma once

#include <cstddef>
#include <string>

namespace vk {

class Console;

// The host's command tail holds at most this many characters of a line; the
// command runner refuses longer lines before they reach an interpreter.
inline constexpr std::size_t kMaxCommandLine = 124;

// Runs one command line on the console: its output starts at the cursor the
// action left, keys go to it, and the cursor stays where it left it. An empty
// line starts the interpreter interactively. Throws ActionFailure when the
// line cannot be run (no interpreter, or one that cannot be started).
// A current directory the command changes stays current for the program.
class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  virtual void Run(const std::string& line, Console& console) = 0;
  // Whether the last Run of a line (not the interactive interpreter of an
  // empty one) left output on the console that the menu would paint over at
  // once: the built-in layer says so, so that the action holds it; an
  // interpreter that says no has its output left as the action leaves it.
  virtual bool LastRunShowedOutput() const { return false; }
};

}  // namespace vk
