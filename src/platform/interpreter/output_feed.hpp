#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/interpreter/output_tracker.hpp"

namespace vk {

// Where the emulator's cursor stands (0-based), and whether every line of
// its screen is of single width and height.
struct EmulatorCursor {
  int row = 0;
  int column = 0;
  bool single_width_lines = true;
};

// Hands a child's output to a terminal emulator, shortening long runs of
// plain text on the way where that is exact: text that scrolls off the top
// before the run ends is never drawn. Once a run has scrolled the whole
// screen away after the start of one of its lines, everything before that
// line start is dropped and the cursor is put where it would have been
// instead, so a child flooding its terminal costs the emulator about one
// screen per write, not one scroll per line.
//
// Writes to the emulator are split only between two of its text calls, so
// its decoders see every character they would have seen.
class OutputFeed {
 public:
  using Writer = std::function<void(std::string_view bytes)>;
  using CursorQuery = std::function<EmulatorCursor()>;

  OutputFeed(int rows, int columns, Writer write, CursorQuery cursor);

  // One read of the child's output, as one write to the emulator would take it.
  void Feed(std::string_view bytes);
  // Hands over the plain text held back, so the emulator shows all fed so far.
  void Flush();

 private:
  // A line start the run may be cut at: the stream offset after a CR with the
  // cursor on the bottom row, and the scrolls counted up to it.
  struct Cut {
    std::size_t offset;
    std::size_t scrolls;
  };

  bool BeginRun();
  void AppendPlain(std::string_view bytes);
  void LineFeed();
  void TakeCuts();
  void EndRun(bool text_continues);
  void WriteHeld(std::size_t end_offset);
  void WriteDirect(std::string_view bytes);

  int rows_;
  int columns_;
  Writer write_;
  CursorQuery cursor_;
  OutputTracker tracker_;

  // The run of plain text being held back; offsets count the run's bytes.
  bool running_ = false;
  std::string held_;  // the run's bytes from held_start_ on
  std::size_t held_start_ = 0;
  std::size_t drop_to_ = 0;  // bytes before this offset are not to be written
  bool cut_taken_ = false;   // the cursor must be moved to the cut first
  bool in_text_ = false;     // the last byte was a printable of the current write
  std::deque<Cut> cuts_;
  std::size_t scrolls_ = 0;
  std::size_t last_printable_ = 0;
  bool printed_ = false;
  // Where the run's text puts the emulator's cursor.
  int row_ = 0;
  int column_ = 0;
  bool pending_wrap_ = false;

  std::string carry_;  // the open text call of an ended run, written with what follows
};

}  // namespace vk
