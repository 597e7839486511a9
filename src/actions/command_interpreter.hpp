#pragma once

#include <string>

namespace vk {

class Console;

// Runs one command line on the console: its output starts at the cursor the
// action left, keys go to it, and the cursor stays where it left it. An empty
// line starts the interpreter interactively. Throws ActionFailure when the
// line cannot be run (interpreter missing, line over 124 characters).
class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  virtual void Run(const std::string& line, Console& console) = 0;
};

}  // namespace vk
