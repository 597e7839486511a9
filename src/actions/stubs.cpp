// Placeholder until the action tables land.
#include "actions/actions.hpp"

namespace vk {

bool RunCommandAction(int, Console&, CommandInterpreter&) {
  return false;
}

}  // namespace vk
