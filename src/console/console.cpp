#include "console/console.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/draw.hpp"
#include "console/failure.hpp"
#include "console/keys.hpp"
#include "console/line_editor.hpp"

namespace vk {
namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr Duration kFlushInterval = std::chrono::milliseconds(16);
// At most this many keys typed ahead are kept from a command's child; the
// rest go to it (a paste, not keys meant for the program).
constexpr std::size_t kMaxKeysSetAside = 4096;

Duration SecondsToDuration(double seconds) {
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}

std::string Trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

// Splits a typed line into comma-separated items: blanks around an item are
// dropped, a double-quoted item is taken literally. Text after a closing quote
// that is not a comma makes the line unusable, reported as two items.
std::vector<std::string> SplitItems(std::string_view line) {
  std::vector<std::string> items;
  std::size_t i = 0;
  const std::size_t n = line.size();
  auto skip_blanks = [&] {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  while (true) {
    skip_blanks();
    std::string item;
    if (i < n && line[i] == '"') {
      ++i;
      std::size_t quote = line.find('"', i);
      if (quote == std::string_view::npos) {
        item = std::string(line.substr(i));
        i = n;
      } else {
        item = std::string(line.substr(i, quote - i));
        i = quote + 1;
        skip_blanks();
        if (i < n && line[i] != ',') return {item, std::string(line.substr(i))};
      }
    } else {
      std::size_t comma = line.find(',', i);
      std::size_t end = comma == std::string_view::npos ? n : comma;
      item = Trimmed(line.substr(i, end - i));
      i = end;
    }
    items.push_back(std::move(item));
    if (i < n && line[i] == ',') {
      ++i;
      continue;
    }
    return items;
  }
}

}  // namespace

Console::Console(KeySource& keys, Display& display, HostClock& clock)
    : keys_(keys), display_(display), clock_(clock) {}

std::uint8_t Console::Attribute() const {
  int attr = ((background_ % 8) << 4) | (foreground_ % 16);
  if (foreground_ >= 16) attr |= 0x80;
  return static_cast<std::uint8_t>(attr);
}

void Console::CheckRow(int row) const {
  if (row < 1 || row > kRows)
    throw ActionFailure("screen row " + std::to_string(row) + " out of range");
}

void Console::CheckColumn(int column) const {
  if (column < 1 || column > screen_.width)
    throw ActionFailure("screen column " + std::to_string(column) + " out of range");
}

void Console::MoveCursor(std::optional<int> row, std::optional<int> column) {
  if (row) CheckRow(*row);
  if (column) CheckColumn(*column);
  if (row) screen_.cursor_row = *row;
  if (column) screen_.cursor_column = *column;
  pending_wrap_ = false;
}

void Console::ShowCursor(bool visible) {
  screen_.cursor_visible = visible;
}

void Console::SetColours(std::optional<int> foreground, std::optional<int> background,
                         std::optional<int> border) {
  if (foreground && (*foreground < 0 || *foreground > 31))
    throw ActionFailure("foreground colour " + std::to_string(*foreground) + " out of range");
  if (background && (*background < 0 || *background > 15))
    throw ActionFailure("background colour " + std::to_string(*background) + " out of range");
  if (border && (*border < 0 || *border > 15))
    throw ActionFailure("border colour " + std::to_string(*border) + " out of range");
  if (foreground) foreground_ = *foreground;
  if (background) background_ = *background;
  if (border) screen_.border = *border;
}

void Console::ClearCells(int first_row, int last_row) {
  const Cell blank{' ', Attribute()};
  for (int row = first_row; row <= last_row; ++row)
    for (int column = 1; column <= kMaxColumns; ++column) screen_.At(row, column) = blank;
}

void Console::ClearScreen() {
  ClearCells(1, kRows);
  screen_.cursor_row = 1;
  screen_.cursor_column = 1;
  pending_wrap_ = false;
  if (InGraphicsMode()) GraphicsClear();
}

void Console::CellChanged(int row, int column) {
  if (InGraphicsMode()) GraphicsDrawCell(row, column);
}

void Console::ScrollUp() {
  auto row_start = [this](int row) {
    return screen_.cells.begin() + static_cast<std::ptrdiff_t>((row - 1) * kMaxColumns);
  };
  std::copy(row_start(2), row_start(kScrollRows + 1), row_start(1));
  ClearCells(kScrollRows, kScrollRows);
  if (InGraphicsMode()) GraphicsScroll();
}

void Console::LineEnd() {
  pending_wrap_ = false;
  screen_.cursor_column = 1;
  if (screen_.cursor_row >= kScrollRows) {
    ScrollUp();
    screen_.cursor_row = kScrollRows;
  } else {
    ++screen_.cursor_row;
  }
}

void Console::PutCode(std::uint8_t code) {
  if (pending_wrap_) LineEnd();
  screen_.At(screen_.cursor_row, screen_.cursor_column) = Cell{code, Attribute()};
  CellChanged(screen_.cursor_row, screen_.cursor_column);
  if (screen_.cursor_column == screen_.width)
    pending_wrap_ = true;
  else
    ++screen_.cursor_column;
}

// The controls move the cursor as the classic PC text screen does: 8 back one
// column, 9 to the next tab stop, 10 and 13 line end, 11 home, 12 clear screen,
// 28-31 right, left, up, down. None of them scrolls except the line ends.
void Console::PutControl(std::uint8_t code) {
  int& row = screen_.cursor_row;
  int& column = screen_.cursor_column;
  switch (code) {
    case 7:
      bell_pending_ = true;
      return;
    case 9:
      do PutCode(' ');
      while (!pending_wrap_ && (column - 1) % 8 != 0);
      return;
    case 10:
    case 13:
      LineEnd();
      return;
    case 12:
      ClearScreen();
      return;
    default:
      break;
  }
  pending_wrap_ = false;
  switch (code) {
    case 8:
      column = std::max(1, column - 1);
      break;
    case 11:
      row = 1, column = 1;
      break;
    case 28:
      column = std::min(screen_.width, column + 1);
      break;
    case 29:
      column = std::max(1, column - 1);
      break;
    case 30:
      row = std::max(1, row - 1);
      break;
    case 31:  // down within rows 1-24; row 25 stays where it is
      if (row < kScrollRows) ++row;
      break;
    default:
      break;
  }
}

void Console::PrintText(std::string_view text) {
  if (text.empty()) return;
  const int left = screen_.width - screen_.cursor_column + 1;
  // A whole item moves to the next row when it does not fit in the rest of
  // this one; with a pending wrap the first character carries it out anyway.
  if (!pending_wrap_ && screen_.cursor_column != 1 && static_cast<int>(text.size()) > left)
    LineEnd();
  for (std::size_t at = 0; at < text.size();) {
    const auto code = static_cast<std::uint8_t>(text[at]);
    if (draw::IsConsoleControl(code)) {
      PutControl(code);
      ++at;
    } else if (pending_wrap_ || InGraphicsMode()) {
      PutCode(code);
      ++at;
    } else {
      at += PutRun(text.substr(at));
    }
  }
}

// The codes from the start of `text` that are no controls and fit in the
// rest of the row, written as PutCode writes them one by one; how many.
// Pre: text mode, no pending wrap, text[0] no control.
std::size_t Console::PutRun(std::string_view text) {
  const int left = screen_.width - screen_.cursor_column + 1;  // at least 1
  const auto room = static_cast<std::size_t>(left);
  const std::size_t most = std::min(room, text.size());
  const std::uint8_t attr = Attribute();
  Cell* cell = &screen_.At(screen_.cursor_row, screen_.cursor_column);
  std::size_t run = 0;
  for (; run < most; ++run) {
    const auto code = static_cast<std::uint8_t>(text[run]);
    if (draw::IsConsoleControl(code)) break;
    cell[run] = Cell{code, attr};
  }
  if (run == room) {
    screen_.cursor_column = screen_.width;  // the last column written: the wrap waits
    pending_wrap_ = true;
  } else {
    screen_.cursor_column += static_cast<int>(run);
  }
  return run;
}

void Console::PrintLine(std::string_view text) {
  PrintText(text);
  LineEnd();
}

void Console::PrintNumber(double number, bool line_end) {
  PrintText(NumberText(number) + " ");
  if (line_end) LineEnd();
}

std::string Console::NumberText(double number) {
  if (number == 0) return " 0";
  // Seven significant digits; exponent form from ten million up (and for very
  // small fractions), as the classic single-precision PRINT does.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", std::fabs(number));
  std::string digits = buffer;
  auto exponent = digits.find('E');
  std::string mantissa = digits.substr(0, exponent);
  std::string tail = exponent == std::string::npos ? "" : digits.substr(exponent);
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  if (mantissa.rfind("0.", 0) == 0) mantissa.erase(0, 1);
  return (number < 0 ? "-" : " ") + mantissa + tail;
}

void Console::TabTo(int column) {
  CheckColumn(column);
  const int at = pending_wrap_ ? screen_.width + 1 : screen_.cursor_column;
  if (at > column) LineEnd();
  while (screen_.cursor_column < column) PutCode(' ');
}

void Console::SetTextWidth(int width) {
  if (width != 40 && width != 80)
    throw ActionFailure("text width " + std::to_string(width) + " not 40 or 80");
  if (width == screen_.width) return;
  screen_.width = width;
  ClearScreen();
}

// Keyboard.

bool Console::FillKeyBuffer(Duration timeout) {
  if (!key_buffer_.empty()) return true;
  std::string key = keys_.ReadKey(timeout);
  if (key.empty()) return false;
  key_buffer_.push_back(std::move(key));
  return true;
}

std::string Console::TakeKey() {
  std::string key = std::move(key_buffer_.front());
  key_buffer_.pop_front();
  return key;
}

std::string Console::PollKey() {
  FlushIfDue();
  return FillKeyBuffer(Duration::zero()) ? TakeKey() : std::string();
}

bool Console::KeyWaiting() {
  return FillKeyBuffer(Duration::zero());
}

std::string Console::PeekKey() {
  FlushIfDue();  // as PollKey: a long output that looks for keys is shown as it goes
  return FillKeyBuffer(Duration::zero()) ? key_buffer_.front() : std::string();
}

char Console::WaitKey() {
  if (pending_scan_) {
    char scan = *pending_scan_;
    pending_scan_.reset();
    return scan;
  }
  std::string key = TakeNextKey();
  if (IsExtendedKey(key)) {
    pending_scan_ = key[1];
    return '\0';
  }
  return key[0];
}

void Console::WaitKeyDiscard() {
  pending_scan_.reset();
  TakeNextKey();
}

std::string Console::TakeNextKey() {
  FlushBeforeWait();
  while (!FillKeyBuffer(kForever)) {
  }
  return TakeKey();
}

bool Console::WaitForKey(Duration timeout) {
  FlushBeforeWait();
  if (!key_buffer_.empty()) return true;
  if (timeout < Duration::zero()) {
    while (!FillKeyBuffer(kForever)) {
    }
    return true;
  }
  const Duration deadline = clock_.Monotonic() + timeout;
  while (true) {
    const Duration left = deadline - clock_.Monotonic();
    if (left <= Duration::zero()) return FillKeyBuffer(Duration::zero());
    if (FillKeyBuffer(left)) return true;
  }
}

bool Console::WaitForKeyOr(const WaitSource& source) {
  FlushBeforeWait();
  if (!key_buffer_.empty()) return true;
  std::string key = keys_.ReadKeyOr(source);
  if (key.empty()) return false;
  key_buffer_.push_back(std::move(key));
  return true;
}

void Console::SetWaitingKeysAside() {
  while (key_buffer_.size() < kMaxKeysSetAside) {
    std::string key = keys_.ReadKey(Duration::zero());
    if (key.empty()) break;
    key_buffer_.push_back(std::move(key));
  }
  keys_set_aside_.insert(keys_set_aside_.end(), key_buffer_.begin(), key_buffer_.end());
  key_buffer_.clear();
}

void Console::SetKeysAside(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (keys_set_aside_.size() >= kMaxKeysSetAside) break;
    keys_set_aside_.push_back(key);
  }
}

void Console::PutBackKeysSetAside() {
  key_buffer_.insert(key_buffer_.begin(), keys_set_aside_.begin(), keys_set_aside_.end());
  keys_set_aside_.clear();
}

void Console::PauseSeconds(double seconds) {
  WaitForKey(SecondsToDuration(std::max(0.0, seconds)));
}

// Line editor (console/line_editor.hpp). The typed text is laid out from
// (start_row, start_column) on, wrapping at the width; when it runs below row
// 24 rows 1-24 scroll and the start moves up with them. A line started on
// row 25 stays on row 25.

Console::CellPlace Console::EditCell(int& start_row, int start_column, std::size_t index) {
  const int width = screen_.width;
  const int offset = start_column - 1 + static_cast<int>(index);
  int row = start_row + offset / width;
  while (start_row <= kScrollRows && row > kScrollRows) {
    ScrollUp();
    --start_row;
    --row;
  }
  return {row, offset % width + 1};
}

void Console::PlaceEditCursor(int& start_row, int start_column, std::size_t index) {
  const CellPlace place = EditCell(start_row, start_column, index);
  pending_wrap_ = false;
  if (place.row > kRows) {  // a full line on row 25: the cursor stays on its last cell
    screen_.cursor_row = kRows;
    screen_.cursor_column = screen_.width;
    return;
  }
  screen_.cursor_row = place.row;
  screen_.cursor_column = place.column;
}

void Console::DrawLineTail(int& start_row, int start_column, const std::string& line,
                           LineDamage damage) {
  const std::size_t end = line.size() + damage.erased;
  for (std::size_t i = damage.from; i < end; ++i) {
    const CellPlace place = EditCell(start_row, start_column, i);
    if (place.row > kRows) break;
    const auto code = i < line.size() ? static_cast<std::uint8_t>(line[i]) : std::uint8_t{' '};
    screen_.At(place.row, place.column) = Cell{code, Attribute()};
    CellChanged(place.row, place.column);
  }
}

std::optional<std::string> Console::EditLine(std::string_view prompt,
                                             const CommandLineEditing& editing,
                                             bool break_ends_line) {
  if (pending_wrap_) LineEnd();
  pending_scan_.reset();
  int start_row = screen_.cursor_row;
  int start_column = screen_.cursor_column;
  LineEdit edit;
  edit.history = editing.history;
  edit.doskey = editing.doskey;
  if (editing.template_line != nullptr) edit.template_text = *editing.template_line;
  edit.max_length = start_row == kRows ? static_cast<std::size_t>(screen_.width - start_column + 1)
                                       : kMaxLineLength;
  while (!edit.entered) {
    PlaceEditCursor(start_row, start_column, edit.cursor);
    const std::string key = TakeNextKey();
    if (break_ends_line && (key == "\x03" || key == std::string(2, '\0'))) {
      PlaceEditCursor(start_row, start_column, edit.text.size());
      PrintLine("^C");
      return std::nullopt;
    }
    if (key == ExtendedKey(scan::kF5) && editing.template_line != nullptr) {
      // The line typed becomes the template, and editing starts afresh.
      *editing.template_line = edit.text;
      edit.template_text = *editing.template_line;
      if (const auto damage = EditKey(edit, std::string(1, kEsc)))
        DrawLineTail(start_row, start_column, edit.text, *damage);
      continue;
    }
    if (editing.doskey && key == ExtendedKey(scan::kF7)) {
      ListHistory(prompt, start_row, start_column, edit);
      continue;
    }
    if (editing.doskey && key == ExtendedKey(scan::kF9)) {
      PickHistory(prompt, start_row, start_column, edit);
      continue;
    }
    if (const auto damage = EditKey(edit, key))
      DrawLineTail(start_row, start_column, edit.text, *damage);
  }
  EndEditedLine(start_row, start_column, edit.text);
  if (editing.template_line != nullptr && !edit.text.empty()) *editing.template_line = edit.text;
  return edit.text;
}

void Console::EndEditedLine(int& start_row, int start_column, const std::string& line) {
  const int end_offset = start_column - 1 + static_cast<int>(line.size());
  if (!line.empty() && end_offset % screen_.width == 0) {
    PlaceEditCursor(start_row, start_column, line.size() - 1);
    screen_.cursor_column = screen_.width;
  } else {
    PlaceEditCursor(start_row, start_column, line.size());
  }
  LineEnd();
}

void Console::RedrawEditedLine(std::string_view prompt, int& start_row, int& start_column,
                               const LineEdit& edit) {
  PrintText(prompt);
  if (pending_wrap_) LineEnd();
  start_row = screen_.cursor_row;
  start_column = screen_.cursor_column;
  DrawLineTail(start_row, start_column, edit.text, LineDamage{0, 0});
}

void Console::ListHistory(std::string_view prompt, int& start_row, int& start_column,
                          LineEdit& edit) {
  EndEditedLine(start_row, start_column, edit.text);
  for (std::size_t i = 0; i < edit.history.size(); ++i)
    PrintLine(std::to_string(i + 1) + ": " + edit.history[i]);
  RedrawEditedLine(prompt, start_row, start_column, edit);
}

void Console::PickHistory(std::string_view prompt, int& start_row, int& start_column,
                          LineEdit& edit) {
  constexpr std::size_t kMaxDigits = 4;
  EndEditedLine(start_row, start_column, edit.text);
  PrintText("Line number: ");
  std::string digits;
  while (true) {
    const std::string key = TakeNextKey();
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9' && digits.size() < kMaxDigits) {
      digits += key;
      PrintText(key);
    } else if (key == std::string(1, kEnter)) {
      break;
    } else if (key.size() == 1 && (key[0] == kEsc || key[0] == '\x03')) {
      digits.clear();
      break;
    }
  }
  LineEnd();
  const std::size_t number = digits.empty() ? 0 : std::stoul(digits);
  if (number >= 1 && number <= edit.history.size()) {
    edit.text = edit.history[number - 1].substr(0, edit.max_length);
    edit.cursor = edit.text.size();
    edit.back = edit.history.size() - (number - 1);
  }
  RedrawEditedLine(prompt, start_row, start_column, edit);
}

std::string Console::ReadLine(std::string_view prompt) {
  return ReadLine(prompt, {});
}

std::string Console::ReadLine(std::string_view prompt, std::span<const std::string> history) {
  PrintText(prompt);
  return *EditLine(prompt, CommandLineEditing{history}, false);
}

std::optional<std::string> Console::ReadCommandLine(std::string_view prompt,
                                                    std::span<const std::string> history) {
  return ReadCommandLine(prompt, CommandLineEditing{history});
}

std::optional<std::string> Console::ReadCommandLine(std::string_view prompt,
                                                    const CommandLineEditing& editing) {
  PrintText(prompt);
  return EditLine(prompt, editing, true);
}

std::string Console::ReadItem(std::string_view prompt) {
  while (true) {
    std::vector<std::string> items = SplitItems(ReadLine(prompt));
    if (items.size() <= 1) return items.empty() ? std::string() : items.front();
    LineEnd();
    PrintText("Redo from start");
    LineEnd();
  }
}

// Host clock.

std::string Console::DateText() {
  const LocalTime now = clock_.Now();
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", now.month, now.day, now.year);
  return buffer;
}

std::string Console::TimeText() {
  const LocalTime now = clock_.Now();
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  return buffer;
}

// Random source: a 24-bit linear congruential generator.

double Console::Random() {
  random_state_ = static_cast<std::uint32_t>(
      (static_cast<std::uint64_t>(random_state_) * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu);
  return static_cast<double>(random_state_) / 16777216.0;
}

void Console::Reseed(double seed) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  const auto word2 = static_cast<std::uint32_t>((bits >> 32) & 0xFFFF);
  const auto word3 = static_cast<std::uint32_t>((bits >> 48) & 0xFFFF);
  random_state_ = ((word2 ^ word3) << 8) | (random_state_ & 0xFF);
}

void Console::Flush() {
  display_.Present(screen_);
  if (bell_pending_) {
    display_.Bell();
    bell_pending_ = false;
  }
  last_flush_ = clock_.Monotonic();
}

void Console::LeaveBelowPicture() {
  Flush();
  display_.LeaveBelow();
}

void Console::HoldPicture() {
  Flush();
  display_.HoldPicture();
}

void Console::FlushIfDue() {
  if (clock_.Monotonic() - last_flush_ >= kFlushInterval) Flush();
}

// While keys are still waiting (typed ahead, a paste) the screen is shown at
// most every kFlushInterval; the wait that finds none shows it at once, so
// the screen is never stale once the input stops.
void Console::FlushBeforeWait() {
  if (!key_buffer_.empty() || keys_.KeyPending())
    FlushIfDue();
  else
    Flush();
}

}  // namespace vk
