#include "platform/interpreter/output_feed.hpp"

#include <algorithm>
#include <utility>

namespace vk {

namespace {

// Plain text held back beyond this is handed over even without a cut, so a
// child writing endless text without line ends holds no more than this.
constexpr std::size_t kHeldLimit = std::size_t{64} * 1024;

bool IsPlain(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x20 && byte < 0x7F) || byte == '\r' || byte == '\n';
}

std::size_t PlainEnd(std::string_view bytes, std::size_t from) {
  while (from < bytes.size() && IsPlain(bytes[from])) ++from;
  return from;
}

bool HasLineFeeds(std::string_view bytes, int count) {
  for (char c : bytes) {
    if (c == '\n' && --count <= 0) return true;
  }
  return false;
}

// The offset just past the first CR or LF, or the end.
std::size_t AfterFirstLineControl(std::string_view bytes, std::size_t from) {
  const std::size_t found = bytes.find_first_of("\r\n", from);
  return found == std::string_view::npos ? bytes.size() : found + 1;
}

std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

OutputFeed::OutputFeed(int rows, int columns, Writer write, CursorQuery cursor)
    : rows_(rows),
      columns_(columns),
      write_(std::move(write)),
      cursor_(std::move(cursor)),
      tracker_(rows) {}

void OutputFeed::Feed(std::string_view bytes) {
  tracker_.StartWrite();
  in_text_ = false;
  std::size_t direct_from = 0;  // bytes from here on are written as they are
  std::size_t no_run_before = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (running_) {
      const std::size_t end = PlainEnd(bytes, i);
      AppendPlain(bytes.substr(i, end - i));
      i = end;
      if (i == bytes.size()) return;
      // A byte >= 0x80 right after a printable belongs to the same text call.
      EndRun(static_cast<unsigned char>(bytes[i]) >= 0x80 && in_text_);
      direct_from = i;
      continue;
    }
    if (i >= no_run_before && IsPlain(bytes[i]) && tracker_.AtRunStart()) {
      const std::size_t end = PlainEnd(bytes, i);
      // Short runs inside one write are not worth holding back.
      if (end == bytes.size() || HasLineFeeds(bytes.substr(i, end - i), rows_)) {
        WriteDirect(bytes.substr(direct_from, i - direct_from));
        direct_from = i;
        if (BeginRun()) continue;
        no_run_before = AfterFirstLineControl(bytes.substr(0, end), i);
      } else {
        no_run_before = end;
      }
    }
    tracker_.Step(static_cast<std::uint8_t>(bytes[i]));
    ++i;
  }
  WriteDirect(bytes.substr(direct_from));
}

void OutputFeed::Flush() {
  if (!running_) return;
  DropToLastScreen();
  WriteHeld(held_start_ + held_.size());
}

// A run starts where the emulator's cursor is known exactly: a cursor in the
// last column may or may not be waiting to wrap, which it does not tell.
bool OutputFeed::BeginRun() {
  const EmulatorCursor cursor = cursor_();
  if (!cursor.single_width_lines || cursor.row < 0 || cursor.row >= rows_ || cursor.column < 0 ||
      cursor.column >= columns_ - 1) {
    return false;
  }
  running_ = true;
  held_.clear();
  held_start_ = 0;
  drop_to_ = 0;
  redraw_ = false;
  in_text_ = false;
  row_starts_.clear();
  wrap_kept_rows_.clear();
  rows_begun_ = 0;
  scrolls_ = 0;
  printed_ = false;
  row_ = cursor.row;
  column_ = cursor.column;
  pending_wrap_ = false;
  return true;
}

// Moves the cursor model as the emulator moves its cursor for plain text.
void OutputFeed::AppendPlain(std::string_view bytes) {
  const std::size_t base = held_start_ + held_.size();
  held_.append(bytes);
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const std::size_t offset = base + k;
    switch (bytes[k]) {
      case '\r':
        column_ = 0;
        pending_wrap_ = false;
        in_text_ = false;
        break;
      case '\n':
        LineFeed(offset + 1);
        in_text_ = false;
        break;
      default:
        if (pending_wrap_) {
          pending_wrap_ = false;
          column_ = 0;
          LineFeed(offset);
        }
        if (column_ + 1 >= columns_) {
          pending_wrap_ = true;
        } else {
          ++column_;
        }
        last_printable_row_ = rows_begun_;
        printed_ = true;
        in_text_ = true;
        break;
    }
  }
  const std::size_t end = held_start_ + held_.size();
  // The last printable stays held, so the next write begins with it and
  // continues the same text call.
  if (end - drop_to_ > kHeldLimit) WriteHeld(in_text_ ? end - 1 : end);
}

// On the bottom row a line feed scrolls and leaves the cursor, and a pending
// wrap, where they are; elsewhere it moves down and cancels the wrap. Either
// way the text from `row_offset` on begins a row.
void OutputFeed::LineFeed(std::size_t row_offset) {
  if (pending_wrap_) wrap_kept_rows_.push_back(rows_begun_);
  if (row_ == rows_ - 1) {
    ++scrolls_;
  } else {
    ++row_;
    pending_wrap_ = false;
  }
  ++rows_begun_;
  if (!pending_wrap_) row_starts_.push_back({row_offset, rows_begun_, column_});
  DropToLastScreen();
}

// Once the run has scrolled as many times as the screen has rows, every row
// on it was cleared when the run began it, and it shows the run's last rows
// whatever came before them. Text from a row start a screenful of rows
// before the row of the last character printed, drawn from the top of a
// cleared screen, then leaves the same screen, and prints that character on
// the bottom row as the whole run did (the emulator keeps where it printed
// it, for marks that combine with it). Above the bottom row a line feed
// cancels a pending wrap that it keeps on the bottom row, so no such line
// feed may come in the rows drawn above the bottom.
void OutputFeed::DropToLastScreen() {
  const auto rows = static_cast<std::size_t>(rows_);
  if (scrolls_ < rows || !printed_ || last_printable_row_ + 1 < rows) return;
  const std::size_t latest_row = last_printable_row_ + 1 - rows;
  bool dropped = false;
  while (!row_starts_.empty() && row_starts_.front().row <= latest_row) {
    const RowStart start = row_starts_.front();
    row_starts_.pop_front();
    while (!wrap_kept_rows_.empty() && wrap_kept_rows_.front() < start.row)
      wrap_kept_rows_.pop_front();
    if (!wrap_kept_rows_.empty() && wrap_kept_rows_.front() + 1 < start.row + rows) continue;
    drop_to_ = start.offset;
    redraw_column_ = start.column;
    dropped = true;
  }
  if (!dropped) return;
  redraw_ = true;
  const std::size_t dropped_bytes = drop_to_ - held_start_;
  if (dropped_bytes > 4096 && dropped_bytes > held_.size() / 2) {
    held_.erase(0, dropped_bytes);
    held_start_ = drop_to_;
  }
}

void OutputFeed::EndRun(bool text_continues) {
  DropToLastScreen();
  const std::size_t end = held_start_ + held_.size();
  WriteHeld(text_continues && end > drop_to_ ? end - 1 : end);
  carry_.assign(held_);
  held_.clear();
  running_ = false;
  tracker_.SkipPlain(in_text_);
}

// Writes the held run up to `end_offset`, on a cleared screen if rows were dropped.
void OutputFeed::WriteHeld(std::size_t end_offset) {
  if (redraw_) {
    write_("\x1b[2J" + CursorTo(0, redraw_column_));
    redraw_ = false;
  }
  const std::size_t from = drop_to_ - held_start_;
  const std::size_t to = end_offset - held_start_;
  if (to > from) write_(std::string_view(held_).substr(from, to - from));
  held_.erase(0, to);
  held_start_ = end_offset;
  drop_to_ = end_offset;
  row_starts_.clear();
  wrap_kept_rows_.clear();
}

void OutputFeed::WriteDirect(std::string_view bytes) {
  if (!carry_.empty()) {
    carry_.append(bytes);
    write_(carry_);
    carry_.clear();
  } else if (!bytes.empty()) {
    write_(bytes);
  }
}

}  // namespace vk
