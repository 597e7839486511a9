#pragma once

// The settings MODE and SETVER make, kept for the whole run as DOS keeps them
// until it is restarted.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vk::dos {

struct ParallelPort {
  int columns = 80;
  int lines_per_inch = 6;
  char retry = 'N';     // N none, E error, B busy, P continuous, R ready
  int rerouted_to = 0;  // COM1 to COM4; 0: not rerouted
};

struct SerialPort {
  bool set = false;  // no MODE COMn yet: nothing to show
  int baud = 2400;
  char parity = 'E';
  int data_bits = 7;
  std::string stop_bits = "1";
  char retry = 'N';
};

struct SetverEntry {
  std::string name;  // upper case, "NETX.EXE"
  int major = 0;
  int minor = 0;
};

struct UtilityState {
  std::array<ParallelPort, 3> parallel{};
  std::array<SerialPort, 4> serial{};
  // SETVER's table, filled with DOS's own entries on first use.
  std::optional<std::vector<SetverEntry>> version_table;
};

}  // namespace vk::dos
