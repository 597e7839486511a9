#include "actions/actions.hpp"

#include "actions/command_runner.hpp"

namespace vk {

CommandAction Listing(int code, const char* command, const char* pause_text) {
  using namespace steps;
  return {code, {Clear(), Run({command}), KeyPause(pause_text)}};
}

const CommandAction* FindCommandAction(const ActionTable& table, int code) {
  for (const CommandAction& action : table) {
    if (action.code == code) return &action;
  }
  return nullptr;
}

bool RunCommandAction(const ActionTable& table, int code, Console& console,
                      CommandInterpreter& interpreter) {
  const CommandAction* action = FindCommandAction(table, code);
  if (action == nullptr) return false;
  CommandRunner(console, interpreter).Perform(action->steps);
  return true;
}

}  // namespace vk
