#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

class Console;

// The ends of a child that are pipes instead of its terminal. Either may be
// left empty: that end is the terminal.
struct ChildPipes {
  // What the child reads on its standard input: up to buffer.size() bytes
  // at a time, 0 at the end (then the child sees its end), below 0 on a
  // failure (taken as the end).
  std::function<std::ptrdiff_t(std::span<char> buffer)> read_input;
  // Where its standard output goes; false once no more is taken (the child
  // then finds its output closed).
  std::function<bool(std::string_view bytes)> write_output;
};

// Runs the program at `path` with `arguments` (argv[1] on) in a pseudo-terminal
// the size of the console until it ends. Its screen is emulated and drawn into
// the console from the cursor on, keys read from the console go to it, and the
// console's cursor is left where the program's was; keys it was given and
// never read come back to the console as typed-ahead keys. Standard input and
// output are real pipes where `pipes` says so, fed and drained while it runs
// (memory stays bounded: a piece at a time). The program shares the current
// directory (see PtyChild). Gives its exit status as PtyChild::Status does.
// Throws ActionFailure when it cannot start.
int RunOnConsole(const std::string& path, const std::vector<std::string>& arguments,
                 Console& console, const ChildPipes& pipes = {});

// The keys a run of bytes typed to a terminal in the xterm forms stands for
// (a line end as Enter); bytes that make no key are dropped.
std::vector<std::string> KeysOfTypedBytes(std::string_view bytes);

}  // namespace vk
