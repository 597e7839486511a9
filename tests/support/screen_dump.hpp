#pragma once

// Screens as text, for goldens checked in under tests/goldens: the rows as
// UTF-8 with the code page 437 glyphs, a colour map, the cursor and, in the
// graphics mode, the pixels. A golden is compared with the screen a test
// makes; with VK_UPDATE_GOLDENS=1 in the environment the test writes it anew
// instead, to be reviewed before it is committed.

#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace vk::test {

// The whole screen as text:
//   a header line (mode, width, cursor, border);
//   "rows": one line per row, "NN |" + the cells + "|";
//   "colours": one line per row, runs of "fg/bg*count" in the console's
//     numbering (a blinking cell's foreground is 16-31);
//   "pixels" (graphics mode only): runs of "index*count" per pixel row, rows
//     that repeat the one above folded into a range.
std::string ScreenDump(const Screen& screen);

// Compares `actual` with the golden file `name` (a relative path without the
// ".txt") and reports the first lines that differ; writes it instead when
// VK_UPDATE_GOLDENS=1.
void ExpectGolden(const std::string& name, std::string_view actual);

}  // namespace vk::test
