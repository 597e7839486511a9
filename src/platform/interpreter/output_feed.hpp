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
// plain text on the way where that is exact. Once a run has scrolled the whole
// screen away, what the emulator shows is the run's last screenful of rows,
// each begun on a freshly cleared line; so the emulator is handed a cleared
// screen and the text of those rows from the top instead of everything
// before them, and a child flooding its terminal costs it about one screen
// per showing, with no scroll at all.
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
  // The start of a screen row the run's text began by a line feed or a
  // wrap: its offset in the run, its number among the run's rows, and the
  // column the cursor stands in there (never waiting to wrap).
  struct RowStart {
    std::size_t offset;
    std::size_t row;
    int column;
  };

  bool BeginRun();
  void AppendPlain(std::string_view bytes);
  void LineFeed(std::size_t row_offset);
  void DropToLastScreen();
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
  std::size_t drop_to_ = 0;          // bytes before this offset are not to be written
  bool redraw_ = false;              // the screen is to be cleared and drawn from drop_to_
  int redraw_column_ = 0;            // where the cursor stands at drop_to_, on the top row
  bool in_text_ = false;             // the last byte was a printable of the current write
  std::deque<RowStart> row_starts_;  // oldest first
  // Rows left by a line feed while a wrap was pending (the bottom row keeps it).
  std::deque<std::size_t> wrap_kept_rows_;
  std::size_t rows_begun_ = 0;
  std::size_t scrolls_ = 0;
  std::size_t last_printable_row_ = 0;  // the row of the last character printed
  bool printed_ = false;
  // Where the run's text puts the emulator's cursor.
  int row_ = 0;
  int column_ = 0;
  bool pending_wrap_ = false;

  std::string carry_;  // the open text call of an ended run, written with what follows
};

}  // namespace vk
