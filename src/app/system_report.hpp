#pragma once

// The system report: the eight information screens of menu " T " as plain
// text, for printing or attaching to a bug report.

#include <string>
#include <string_view>

#include "console/cp437.hpp"

namespace vk {

class Console;
class Machine;

// One section per screen, in menu order, headed by its menu item text; a
// screen of several pages (the drives) gives each page. Each page is the
// screen itself, drawn by its own code on a console in memory whose key
// source ends it, so the values and formats are those the screen shows. In
// UTF-8, or in ASCII forms (Cp437ToAscii) for a locale that is not UTF-8.
std::string SystemReport(Machine& machine, TextForm form = TextForm::kUtf8);

inline constexpr std::string_view kSystemInfoFileName = "SYSTEM.TXT";

// Menu " W " item 9 once every reserved slot is filled: the report written to
// SYSTEM.TXT in the current directory as --report FILE writes it (a regular
// file replaced whole, WriteOutputFile), and row 18 saying so for 3 seconds.
// A write the host refuses throws ActionFailure.
void GatherSystemInfo(Console& console, Machine& machine);

}  // namespace vk
