#pragma once

#include <filesystem>
#include <string>

#include "actions/command_interpreter.hpp"

namespace vk {

// Runs command lines through the interpreter named by COMSPEC, as
// `$COMSPEC /C line` with the line as one argument (no arguments at all for
// the empty line), in a pseudo-terminal the size of the console. The child's
// screen is emulated and drawn into the console from the cursor on; keys read
// from the console go to the child. The child shares the program's current
// directory, so a directory it changes to stays current afterwards.
class ComspecInterpreter : public CommandInterpreter {
 public:
  // Reads COMSPEC at each Run; unset or empty means no interpreter. A
  // relative COMSPEC is taken from the directory current at construction (the
  // program's start), so a directory change does not lose the interpreter.
  ComspecInterpreter();

  void Run(const std::string& line, Console& console) override;

 private:
  std::filesystem::path start_directory_;
};

}  // namespace vk
