#include "dos/output.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "console/keys.hpp"
#include "dos/dos_host.hpp"
#include "dos/messages.hpp"
#include "dos/text_decoder.hpp"

namespace vk::dos {

namespace {

// Rows 1-24 scroll: a page is 23 rows of output and the row of its prompt.
constexpr int kPageRows = kScrollRows - 1;
// A line read from an input is kept to this length.
constexpr std::size_t kMaxInputLine = 4096;

}  // namespace

bool IsBreakKey(std::string_view key) {
  return key == "\x03" || (key.size() == 2 && key[0] == '\0' && key[1] == '\0');
}

Output::Output(Console& console, Paging paging) : console_(console), paging_(Paging::kNone) {
  Page(paging);
}

void Output::Page(Paging paging) {
  if (paging == Paging::kNone || paging_ == Paging::kMore || sink_ != nullptr) return;
  if (paging_ == Paging::kNone) StartPage();
  paging_ = paging;
}

// Wherever the output starts, 23 rows and the prompt fill the scrolling rows
// exactly: the page's first row is on row 1 when the pager stops, and only
// what stood above the output has scrolled away.
void Output::StartPage() {
  rows_left_ = kPageRows;
}

void Output::CheckBreak() {
  if (!IsBreakKey(console_.PeekKey())) return;
  console_.PollKey();
  console_.PrintLine(Message(Msg::kBreak));
  throw Interrupted{};
}

std::optional<char> Output::InputByte() {
  if (input_ == nullptr || input_ended_) return std::nullopt;
  char byte = 0;
  if (input_->Read(std::span<char>(&byte, 1)) == 1) return byte;
  input_ended_ = true;
  return std::nullopt;
}

std::string Output::WaitKey() {
  if (const std::optional<char> byte = InputByte())
    return std::string(1, *byte == '\n' ? '\r' : *byte);
  return WaitConsoleKey();
}

std::string Output::WaitConsoleKey() {
  std::string key;
  const char first = console_.WaitKey();
  key += first;
  if (first == '\0') key += console_.WaitKey();  // the scan code waits already
  if (IsBreakKey(key)) {
    console_.PrintLine(Message(Msg::kBreak));
    throw Interrupted{};
  }
  return key;
}

std::optional<std::string> Output::InputLine() {
  std::optional<char> byte = InputByte();
  if (!byte) return std::nullopt;
  std::string line;
  for (; byte && *byte != '\n'; byte = InputByte()) {
    if (*byte != '\r' && line.size() < kMaxInputLine) line += *byte;
  }
  return line;
}

std::string Output::ReadLine(std::string_view prompt) {
  if (std::optional<std::string> line = InputLine()) {
    Text(prompt);
    Line(*line);  // shown as if typed
    return std::move(*line);
  }
  std::optional<std::string> line = console_.ReadCommandLine(prompt, CommandLineEditing{});
  if (!line) throw Interrupted{};
  return std::move(*line);
}

void Output::PageBreak() {
  console_.PrintText(Message(paging_ == Paging::kMore ? Msg::kMore : Msg::kPressAnyKey));
  WaitConsoleKey();
  console_.PrintLine();
  rows_left_ = kPageRows;
  if (!continuation_.empty()) {
    Put(continuation_);
    console_.PrintLine();
    --rows_left_;
  }
}

// Prints from the cursor character by character, as DOS does: a text that
// does not fit the rest of the row goes on in the next one.
void Output::Put(std::string_view text) {
  const auto control = [](char c) { return draw::IsConsoleControl(static_cast<std::uint8_t>(c)); };
  std::string shown;
  const bool controls = std::any_of(text.begin(), text.end(), control);
  if (controls) {
    shown = text;
    std::replace_if(shown.begin(), shown.end(), control, '?');
  }
  std::string_view rest = controls ? std::string_view(shown) : text;
  const auto width = static_cast<std::size_t>(console_.TextWidth());
  while (!rest.empty()) {
    const auto left = width - static_cast<std::size_t>(console_.CursorColumn()) + 1;
    const std::size_t piece = std::min(rest.size(), left);
    console_.PrintText(rest.substr(0, piece));
    rest.remove_prefix(piece);
  }
}

void Output::Send(std::string_view bytes) {
  if (!sink_->Write(std::span<const char>(bytes.data(), bytes.size()))) throw OutputRefused{};
}

void Output::Text(std::string_view text) {
  CheckBreak();
  if (sink_ != nullptr) {
    wrote_text_ = true;
    Send(text);
    return;
  }
  Put(text);
}

void Output::Bytes(std::string_view bytes) {
  if (sink_ == nullptr) return Text(bytes);
  CheckBreak();
  Send(bytes);
}

void Output::RawLine(std::string_view bytes) {
  const bool plain =
      std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= ' ' && c <= '~'; });
  if (sink_ == nullptr && plain) {
    Line(bytes);  // nothing to decode
    return;
  }
  if (sink_ == nullptr) {
    TextDecoder decoder(static_cast<std::size_t>(console_.TextWidth()),
                        [this](std::string_view row) { Line(row); });
    decoder.Feed(bytes);
    decoder.Finish();
    return;
  }
  CheckBreak();
  std::string line(bytes);
  line += "\r\n";
  Send(line);
}

void Output::Line(std::string_view text) {
  CheckBreak();
  if (sink_ != nullptr) {
    wrote_text_ = true;
    std::string line(text);
    line += "\r\n";
    Send(line);
    return;
  }
  if (paging_ == Paging::kNone) {
    Put(text);
    console_.PrintLine();
    return;
  }
  // Paged: a line longer than the row is paged row by row.
  const auto width = static_cast<std::size_t>(console_.TextWidth());
  do {
    const std::size_t left = width - static_cast<std::size_t>(console_.CursorColumn()) + 1;
    const std::string_view row = text.substr(0, left);
    text.remove_prefix(row.size());
    if (rows_left_ <= 0) PageBreak();
    Put(row);
    console_.PrintLine();  // after a full row the pending wrap makes this one row
    --rows_left_;
  } while (!text.empty());
}

}  // namespace vk::dos
