#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.hpp"
#include "console/line_editor.hpp"
#include "console/screen.hpp"

namespace vk {

// What a command prompt's line editor has besides the line: the lines Up
// and Down recall, the DOS template (the line entered before) F1, F3 and F5
// work with, and whether DOSKEY's keys are on (F7 lists the lines kept, F8
// searches them, F9 picks one by its number, Ctrl-T separates commands).
struct CommandLineEditing {
  std::span<const std::string> history;
  std::string* template_line = nullptr;  // becomes each line entered; none: no template
  bool doskey = false;
};

// The text console and keyboard: an 80x25 (or 40x25) screen of code page 437
// cells with the cursor, colour, wrapping and scrolling rules every screen of
// the program relies on, the three ways of reading keys, the default number
// text, the date and time texts, the timed pause and the 24-bit random source.
//
// Texts are byte strings in code page 437. Rows are 1-25, columns 1 to the
// width; a row, column or colour out of range throws ActionFailure.
class Console {
 public:
  Console(KeySource& keys, Display& display, HostClock& clock);

  // Screen.
  void MoveCursor(std::optional<int> row, std::optional<int> column = std::nullopt);
  void ShowCursor(bool visible);
  // foreground 0-31 (16-31 blink), background 0-15 (shown mod 8), border 0-15.
  void SetColours(std::optional<int> foreground, std::optional<int> background = std::nullopt,
                  std::optional<int> border = std::nullopt);
  void ClearScreen();
  void PrintText(std::string_view text);
  void PrintLine(std::string_view text = {});
  void PrintNumber(double number, bool line_end = false);
  static std::string NumberText(double number);
  void TabTo(int column);
  int CursorRow() const { return screen_.cursor_row; }
  int CursorColumn() const { return screen_.cursor_column; }
  void SetTextWidth(int width);  // 40 or 80
  int TextWidth() const { return screen_.width; }
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  int Border() const { return screen_.border; }

  // Keyboard.
  std::string PollKey();
  char WaitKey();
  std::string ReadLine(std::string_view prompt);
  // As ReadLine, with Up and Down recalling the lines of `history` (oldest
  // first) into the editor, as a command-line history does.
  std::string ReadLine(std::string_view prompt, std::span<const std::string> history);
  // As ReadLine with `history`, for a command prompt: Ctrl-C or Ctrl-Break
  // abandons the line as DOS does, "^C" shown after what was typed and the
  // cursor on the next row; nullopt then.
  std::optional<std::string> ReadCommandLine(std::string_view prompt,
                                             std::span<const std::string> history);
  // As ReadCommandLine, with the template and DOSKEY's keys.
  std::optional<std::string> ReadCommandLine(std::string_view prompt,
                                             const CommandLineEditing& editing);
  std::string ReadItem(std::string_view prompt);
  // Waits for a key and throws all of it away, an extended key included; no
  // pending scan code outlives it (help pages, "press any key" waits).
  void WaitKeyDiscard();
  // Waits up to `timeout` for a key without consuming it; true when one waits.
  // The non-spinning form of a busy poll: the menu and the clock sleep here.
  bool WaitForKey(Duration timeout);
  // A key waits (buffered or at the host); does not consume it.
  bool KeyWaiting();
  // The key that waits, without consuming it; empty when none waits.
  std::string PeekKey();
  // Waits without limit for a key or for `source` (a running command's
  // output or end) to be ready; true when a key waits.
  bool WaitForKeyOr(const WaitSource& source);
  // While a command's child takes the keys: every key typed before it
  // started is put aside for the program, so the child gets only the keys
  // typed after; PutBackKeysSetAside makes them the next keys again.
  void SetWaitingKeysAside();
  // Keys the child was given and never read: put aside after those, so they
  // come back to the program in the order they were typed.
  void SetKeysAside(const std::vector<std::string>& keys);
  void PutBackKeysSetAside();

  // Host clock and pause.
  std::string DateText();  // "mm-dd-yyyy"
  std::string TimeText();  // "hh:mm:ss", 24-hour clock
  LocalTime Now() { return clock_.Now(); }
  HostClock& Clock() { return clock_; }
  // Waits `seconds`, ending early on a key, which stays waiting.
  void PauseSeconds(double seconds);

  // Random source.
  double Random();
  void Reseed(double seed);
  int RandomState() const { return static_cast<int>(random_state_); }

  // Graphics mode: 320x200 pixels of palette indexes with a 40x25 text grid.
  void EnterGraphicsMode();
  void FillBox(int x1, int y1, int x2, int y2, int colour);
  void LeaveGraphicsMode();
  bool InGraphicsMode() const { return screen_.mode == ScreenMode::kGraphics; }

  // Shows the screen now (waits do this themselves).
  void Flush();
  // Shows the screen and ends with it standing, the host's cursor on a new
  // line below the picture (the console's own cursor cannot go there).
  void LeaveBelowPicture();
  // The program ends on the screen as it now is: shown, and held in view
  // where the display would otherwise take it away (Display::HoldPicture).
  void HoldPicture();
  const Screen& GetScreen() const { return screen_; }

 private:
  std::uint8_t Attribute() const;
  void CheckRow(int row) const;
  void CheckColumn(int column) const;
  void PutCode(std::uint8_t code);
  std::size_t PutRun(std::string_view text);
  void PutControl(std::uint8_t code);
  void LineEnd();
  void ScrollUp();
  void ClearCells(int first_row, int last_row);
  void CellChanged(int row, int column);
  bool FillKeyBuffer(Duration timeout);
  std::string TakeKey();
  // The next key, the picture flushed first and no time limit.
  std::string TakeNextKey();
  void FlushIfDue();
  void FlushBeforeWait();
  struct CellPlace {
    int row;
    int column;
  };
  // nullopt: a break key abandoned the line (only when `break_ends_line`).
  std::optional<std::string> EditLine(std::string_view prompt, const CommandLineEditing& editing,
                                      bool break_ends_line);
  // The cursor to column 1 of the row after the line being edited.
  void EndEditedLine(int& start_row, int start_column, const std::string& line);
  // The prompt and the line shown again below; editing goes on there.
  void RedrawEditedLine(std::string_view prompt, int& start_row, int& start_column,
                        const LineEdit& edit);
  // F7: the lines kept, numbered, below the line; F9: one picked by number.
  void ListHistory(std::string_view prompt, int& start_row, int& start_column, LineEdit& edit);
  void PickHistory(std::string_view prompt, int& start_row, int& start_column, LineEdit& edit);
  // Where cell `index` of a line being edited stands, scrolling rows 1-24
  // (and the line's start with them) when it falls below row 24; below row
  // 25 for the cells past a full line on row 25.
  CellPlace EditCell(int& start_row, int start_column, std::size_t index);
  void DrawLineTail(int& start_row, int start_column, const std::string& line, LineDamage damage);
  void PlaceEditCursor(int& start_row, int start_column, std::size_t index);

  // Graphics hooks (graphics.cpp): keep the pixels in step with the text grid.
  void GraphicsDrawCell(int row, int column);
  void GraphicsScroll();
  void GraphicsClear();

  KeySource& keys_;
  Display& display_;
  HostClock& clock_;
  Screen screen_;
  int foreground_ = 7;
  int background_ = 0;
  bool pending_wrap_ = false;
  bool bell_pending_ = false;
  std::optional<char> pending_scan_;
  std::deque<std::string> key_buffer_;
  std::deque<std::string> keys_set_aside_;
  std::uint32_t random_state_ = 0x50000;
  Duration last_flush_{0};
};

}  // namespace vk
