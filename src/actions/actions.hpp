#pragma once

#include "actions/action_tables.hpp"

namespace vk {

class Console;
class CommandInterpreter;

// Runs the action of `code` from `table`; false when the table has none.
bool RunCommandAction(const ActionTable& table, int code, Console& console,
                      CommandInterpreter& interpreter);

}  // namespace vk
