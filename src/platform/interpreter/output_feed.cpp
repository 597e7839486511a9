#include "platform/interpreter/output_feed.hpp"

#include <algorithm>
#include <utility>

namespace vk {

namespace {

// Plain text held back beyond this is handed over even without a cut, so a
// child writing endless text without line ends holds no more than this.
constexpr std::size_t kHeldLimit = 64 * 1024;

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
  TakeCuts();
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
  cut_taken_ = false;
  in_text_ = false;
  cuts_.clear();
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
        if (row_ == rows_ - 1) {
          if (!cuts_.empty() && cuts_.back().scrolls == scrolls_) {
            cuts_.back().offset = offset + 1;
          } else {
            cuts_.push_back({offset + 1, scrolls_});
          }
        }
        break;
      case '\n':
        LineFeed();
        in_text_ = false;
        break;
      default:
        if (pending_wrap_) {
          LineFeed();
          column_ = 0;
          pending_wrap_ = false;
        }
        if (column_ + 1 >= columns_) {
          pending_wrap_ = true;
        } else {
          ++column_;
        }
        last_printable_ = offset;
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
// wrap, where they are; elsewhere it moves down and cancels the wrap.
void OutputFeed::LineFeed() {
  if (row_ == rows_ - 1) {
    ++scrolls_;
    TakeCuts();
  } else {
    ++row_;
    pending_wrap_ = false;
  }
}

// A cut is taken once the text after it has scrolled the whole screen away
// and printed something, so neither what the screen showed at the cut nor
// the emulator's memory of the last character printed outlives it.
void OutputFeed::TakeCuts() {
  bool took = false;
  while (!cuts_.empty() && scrolls_ - cuts_.front().scrolls >= static_cast<std::size_t>(rows_) &&
         printed_ && last_printable_ >= cuts_.front().offset) {
    drop_to_ = cuts_.front().offset;
    cuts_.pop_front();
    took = true;
  }
  if (!took) return;
  cut_taken_ = true;
  const std::size_t dropped = drop_to_ - held_start_;
  if (dropped > 4096 && dropped > held_.size() / 2) {
    held_.erase(0, dropped);
    held_start_ = drop_to_;
  }
}

void OutputFeed::EndRun(bool text_continues) {
  TakeCuts();
  const std::size_t end = held_start_ + held_.size();
  WriteHeld(text_continues && end > drop_to_ ? end - 1 : end);
  carry_.assign(held_);
  held_.clear();
  running_ = false;
  tracker_.SkipPlain(in_text_);
}

// Writes the held run up to `end_offset`, starting at the cut if one was taken.
void OutputFeed::WriteHeld(std::size_t end_offset) {
  if (cut_taken_) {
    write_(CursorTo(rows_ - 1, 0));
    cut_taken_ = false;
  }
  const std::size_t from = drop_to_ - held_start_;
  const std::size_t to = end_offset - held_start_;
  if (to > from) write_(std::string_view(held_).substr(from, to - from));
  held_.erase(0, to);
  held_start_ = end_offset;
  drop_to_ = end_offset;
  cuts_.clear();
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
