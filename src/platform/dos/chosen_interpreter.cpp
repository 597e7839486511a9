#include "platform/dos/chosen_interpreter.hpp"

#include <cstdlib>

namespace vk {

ChosenInterpreter::ChosenInterpreter(Machine& machine) : machine_(machine) {
  const char* comspec = std::getenv("COMSPEC");
  built_in_ = comspec == nullptr || *comspec == '\0';
}

void ChosenInterpreter::Run(const std::string& line, Console& console) {
  if (!built_in_) {
    comspec_.Run(line, console);
    return;
  }
  if (!dos_layer_) {
    dos_host_.emplace();
    dos_layer_.emplace(*dos_host_, machine_);
  }
  dos_layer_->Run(line, console);
}

}  // namespace vk
