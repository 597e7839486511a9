#pragma once

namespace vk {

class Console;
class CommandInterpreter;

// Runs the command action chosen by `code`; false when no command action has
// that code.
bool RunCommandAction(int code, Console& console, CommandInterpreter& interpreter);

}  // namespace vk
