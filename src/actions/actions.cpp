#include "actions/actions.hpp"

#include <array>
#include <map>

#include "actions/action_tables.hpp"
#include "actions/command_runner.hpp"

namespace vk {

namespace {

std::map<int, const CommandAction*> BuildIndex() {
  const std::array tables = {&SystemActions(),  &FileActions(),   &DiskActions(),
                             &UtilityActions(), &FormatActions(), &VersionPortActions(),
                             &ArchiveActions()};
  std::map<int, const CommandAction*> index;
  for (const ActionTable* table : tables) {
    for (const CommandAction& action : *table) index.emplace(action.code, &action);
  }
  return index;
}

}  // namespace

CommandAction Listing(int code, const char* command, const char* pause_text) {
  using namespace steps;
  return {code, {Clear(), Run({command}), KeyPause(pause_text)}};
}

const CommandAction* FindCommandAction(int code) {
  static const std::map<int, const CommandAction*> index = BuildIndex();
  const auto found = index.find(code);
  return found == index.end() ? nullptr : found->second;
}

bool RunCommandAction(int code, Console& console, CommandInterpreter& interpreter) {
  const CommandAction* action = FindCommandAction(code);
  if (action == nullptr) return false;
  CommandRunner(console, interpreter).Perform(action->steps);
  return true;
}

}  // namespace vk
