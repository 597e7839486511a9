#pragma once

#include <stdexcept>
#include <string>

namespace vk {

// A failure of the current action: an out-of-range row, column or colour, a
// refused file operation, a command line that cannot be run. The main loop
// catches it, names it on row 25 and carries on with the menu.
class ActionFailure : public std::runtime_error {
 public:
  explicit ActionFailure(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vk
