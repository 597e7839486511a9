#pragma once

// A command's standard streams. Where it writes: lines onto the console from
// the cursor on, a page at a time when paging is on (DIR /P, a pipe into
// MORE, help pages), or into a file, a device or the pipe to the next stage
// (lines ended by CR LF, never paged); with a check for Ctrl-C at every line
// so that long output can be stopped. And what it reads: the keyboard, or
// the file or pipe its input comes from.

#include <optional>
#include <string>
#include <string_view>

namespace vk {
class Console;
class FileWriter;
class HostFile;
}  // namespace vk

namespace vk::dos {

// Thrown when Ctrl-C or Ctrl-Break stops a command; "^C" is already shown.
struct Interrupted {};
// Thrown when the file, device or pipe a command writes to takes no more:
// the command stops there, and whoever set the output up says why.
struct OutputRefused {};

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

  // Writes into `sink` from now on (null: the console again).
  void SendTo(FileWriter* sink) { sink_ = sink; }
  // Reads from `input` (null: the keyboard); `layer_text`: it holds text of
  // the layer's own, in code page 437.
  void ReadFrom(HostFile* input, bool layer_text = false) {
    input_ = input;
    input_is_layer_text_ = layer_text;
  }
  bool ToConsole() const { return sink_ == nullptr; }
  FileWriter* Sink() { return sink_; }
  HostFile* Input() { return input_; }
  bool InputIsLayerText() const { return input_is_layer_text_; }
  // Whether text (not raw bytes) was written into the sink.
  bool WroteText() const { return wrote_text_; }

  // Prints `text` (code page 437) from the cursor and ends the line; pages
  // first when the page is full. Control codes in `text` show as '?'.
  void Line(std::string_view text = {});
  // Prints `text` without a line end (a question before its answer).
  void Text(std::string_view text);
  // Into a sink, `bytes` as they are (TYPE copying a file); on the console,
  // as Text.
  void Bytes(std::string_view bytes);
  // A line as a file or pipe held it (its line end taken off): into a sink
  // as it is, with CR LF; on the console shown as TYPE shows text.
  void RawLine(std::string_view bytes);

  // Turns paging on. A pipe into MORE keeps its own pager, so that a paged
  // command piped into MORE stops once per page, not twice.
  void Page(Paging paging);
  // A line shown after each page break (DIR's "(continuing C:\DOS)").
  void SetContinuation(std::string text) { continuation_ = std::move(text); }

  // Throws Interrupted (after showing "^C") when Ctrl-C waits; any other key
  // stays waiting for whoever reads next.
  void CheckBreak();
  // Waits for one key and consumes all of it; Ctrl-C throws Interrupted.
  // With an input, its next byte is the key (the keyboard's once it ends),
  // as "echo y | del *.*" answers DEL's question.
  std::string WaitKey();
  // Shows `prompt` and reads a line typed after it; Ctrl-C or Ctrl-Break
  // abandons it ("^C") and throws Interrupted. With an input, its next line
  // (shown after the prompt), the keyboard's once it ends.
  std::string ReadLine(std::string_view prompt);
  // The next line of the input, its CR LF or LF taken off (as its bytes);
  // nullopt at its end or without one.
  std::optional<std::string> InputLine();

  Console& GetConsole() { return console_; }

 private:
  void StartPage();
  void PageBreak();
  void Put(std::string_view text);
  void Send(std::string_view bytes);
  std::string WaitConsoleKey();
  // The next byte of the input; nullopt at its end.
  std::optional<char> InputByte();

  Console& console_;
  FileWriter* sink_ = nullptr;
  HostFile* input_ = nullptr;
  bool input_is_layer_text_ = false;
  bool input_ended_ = false;
  bool wrote_text_ = false;
  Paging paging_;
  int rows_left_ = 0;
  std::string continuation_;
};

}  // namespace vk::dos
