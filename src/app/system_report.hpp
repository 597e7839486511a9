#pragma once

// The system report: the eight information screens of menu " T " as plain
// UTF-8 text, for printing or attaching to a bug report.

#include <string>

namespace vk {

class Machine;

// One section per screen, in menu order, headed by its menu item text; a
// screen of several pages (the drives) gives each page. Each page is the
// screen itself, drawn by its own code on a console in memory whose key
// source ends it, so the values and formats are those the screen shows.
std::string SystemReport(Machine& machine);

}  // namespace vk
