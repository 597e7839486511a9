#include "platform/interpreter/comspec_interpreter.hpp"

#include <cstdlib>
#include <vector>

#include "console/cp437.hpp"
#include "console/failure.hpp"
#include "platform/interpreter/child_run.hpp"

namespace vk {

ComspecInterpreter::ComspecInterpreter() {
  std::error_code error;
  start_directory_ = std::filesystem::current_path(error);
}

void ComspecInterpreter::Run(const std::string& line, Console& console) {
  const char* comspec = std::getenv("COMSPEC");
  if (comspec == nullptr || *comspec == '\0') {
    throw ActionFailure("No command interpreter: COMSPEC is not set");
  }
  std::vector<std::string> arguments;
  if (!line.empty()) arguments = {"/C", Cp437ToHostText(line)};

  std::filesystem::path program(comspec);
  if (program.is_relative()) program = start_directory_ / program;

  RunOnConsole(program.string(), arguments, console);
}

}  // namespace vk
