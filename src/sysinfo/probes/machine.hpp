#pragma once

// The firmware and OS services the probes ask. Owned by the system-information
// work, which fills this interface in.

namespace vk {

class Machine {
 public:
  virtual ~Machine() = default;
};

}  // namespace vk
