#pragma once

#include <string_view>

namespace vk {

class Console;

// The picture left standing after the exit items; the cursor ends on row 24, column 1.
void ClosingScreen(Console& console);

// Names a failed action on row 25 until a key (thrown away) or 3 seconds.
void ShowFailure(Console& console, std::string_view what);

}  // namespace vk
