#pragma once

#include <string>
#include <vector>

namespace vk {

class Console;

// Runs the program at `path` with `arguments` (argv[1] on) in a pseudo-terminal
// the size of the console until it ends. Its screen is emulated and drawn into
// the console from the cursor on, keys read from the console go to it, and the
// console's cursor is left where the program's was. The program shares the
// current directory (see PtyChild). Gives its exit status as PtyChild::Status
// does. Throws ActionFailure when it cannot start.
int RunOnConsole(const std::string& path, const std::vector<std::string>& arguments,
                 Console& console);

}  // namespace vk
