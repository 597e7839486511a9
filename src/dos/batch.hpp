#pragma once

// A batch file as the interpreter runs it: its lines, where it goes on, its
// labels, and its parameters %0 to %9 with SHIFT's offset.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vk::dos {

// The largest batch file read, and the longest line kept of it (the rest of
// a longer line is dropped, never run as a line of its own).
inline constexpr std::size_t kMaxBatchBytes = std::size_t{4} * 1024 * 1024;
inline constexpr std::size_t kMaxBatchLine = 4096;

// The lines of a batch file's text: LF ends a line (a CR before it is
// dropped), Ctrl-Z ends the text; a line that is UTF-8 throughout becomes
// code page 437 ('?' where it has no character), any other is taken byte
// for byte, as TYPE decides.
std::vector<std::string> BatchLines(std::string_view text);

// A batch file's parameters as COMMAND.COM splits them: at blanks, tabs,
// commas, semicolons and equals signs; double quotes keep what they enclose
// in one parameter, quotes included.
std::vector<std::string> BatchParameters(std::string_view tail);

// Whether a line is a label (":name"); such lines are never run.
bool IsLabelLine(std::string_view line);

struct BatchFile {
  std::vector<std::string> lines;
  std::size_t next = 0;                 // the line to run next
  std::vector<std::string> parameters;  // %0 (the name as typed), then the rest
  std::size_t shifted = 0;              // SHIFTs so far

  bool Ended() const { return next >= lines.size(); }
  // %0 to %9 as they stand after the SHIFTs.
  std::vector<std::string> Visible() const;
  // Goes on after the line ":label" (the first eight characters count, in
  // any case); false when the file has none.
  bool GoTo(std::string_view label);
};

}  // namespace vk::dos
