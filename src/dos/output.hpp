#pragma once

// Where every command writes: lines onto the console from the cursor on, a
// page at a time when paging is on (DIR /P, a pipe into MORE, help pages),
// and a check for Ctrl-C at every line so that long output can be stopped.

#include <string>
#include <string_view>

namespace vk {
class Console;
}

namespace vk::dos {

// Thrown when Ctrl-C or Ctrl-Break stops a command; "^C" is already shown.
struct Interrupted {};

enum class Paging {
  kNone,
  kPause,  // "Press any key to continue . . ." (DIR /P)
  kMore,   // "-- More --" (a pipe into MORE, MORE itself)
};

// The key texts that stop a command: Ctrl-C, and Ctrl-Break (an extended key
// with scan code 0).
bool IsBreakKey(std::string_view key);

class Output {
 public:
  Output(Console& console, Paging paging = Paging::kNone);

  // Prints `text` (code page 437) from the cursor and ends the line; pages
  // first when the page is full. Control codes in `text` show as '?'.
  void Line(std::string_view text = {});
  // Prints `text` without a line end (a question before its answer).
  void Text(std::string_view text);

  // Turns paging on. A pipe into MORE keeps its own pager, so that a paged
  // command piped into MORE stops once per page, not twice.
  void Page(Paging paging);
  // A line shown after each page break (DIR's "(continuing C:\DOS)").
  void SetContinuation(std::string text) { continuation_ = std::move(text); }

  // Throws Interrupted (after showing "^C") when Ctrl-C waits; any other key
  // stays waiting for whoever reads next.
  void CheckBreak();
  // Waits for one key and consumes all of it; Ctrl-C throws Interrupted.
  std::string WaitKey();
  // Shows `prompt` and reads a line typed after it; Ctrl-C or Ctrl-Break
  // abandons it ("^C") and throws Interrupted.
  std::string ReadLine(std::string_view prompt);

  Console& GetConsole() { return console_; }

 private:
  void StartPage();
  void PageBreak();
  void Put(std::string_view text);

  Console& console_;
  Paging paging_;
  int rows_left_ = 0;
  std::string continuation_;
};

}  // namespace vk::dos
