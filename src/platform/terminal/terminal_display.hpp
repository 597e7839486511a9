#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.hpp"
#include "console/screen.hpp"
#include "platform/terminal/terminal_colours.hpp"
#include "platform/terminal/terminal_session.hpp"
#include "platform/terminal/terminfo.hpp"

namespace vk {

// The index of (row, column), both from 0, in a row-major grid `width` wide.
inline std::size_t GridIndex(int row, int width, int column) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(column);
}

// The depth from the environment (NO_COLOR, COLORTERM) and the terminal's
// terminfo entry, unless the command line chose one.
ColourDepth ColourDepthFromEnvironment(std::optional<ColourDepth> chosen, const Terminfo& terminal);

// What a terminal's characters may be: any Unicode character in UTF-8, or,
// under a locale whose character set is not UTF-8, ASCII and the terminal's
// own line-drawing set (terminfo's acsc, smacs and rmacs, as curses programs
// use it).
enum class GlyphSet { kUnicode, kAscii };

// Shows the console's screen on a terminal, sending only what changed.
//
// The 80x25 screen is centred in the terminal; the area around it takes the
// border colour. A 40-column screen draws each cell two columns wide (the
// character in the left one, its continuation in the right one); the graphics
// mode draws 320x200 pixels as 80x25 half-block cells, with text-grid cells
// that hold a character drawn as that character. A terminal under 80x25 gets
// one line asking for a larger window, and a full picture once it is large
// enough. Of a very large terminal only an area around the picture is kept
// and drawn (kMaxAreaRows x kMaxAreaColumns), so its size costs neither memory nor
// time.
//
// With GlyphSet::kAscii, line pieces and shades are drawn from the line-drawing
// set where the entry gives them, a full block as a blank of its colour, the
// graphics mode's pixel pairs as blanks of the upper pixel's colour, and the
// rest in its ASCII form (Cp437ToAscii); the line-drawing set is never left
// switched on after a Present.
//
// Where the terminfo entry has them, runs of one character are sent with
// repeat (rep) and blanks with erase (el, ech) when erasing takes the
// background colour (bce); otherwise cell by cell.
//
// Each Present ends in at most one call of the writer. Bell() rings at once,
// once between two Presents however often it is called.
class TerminalDisplay : public Display {
 public:
  using Writer = std::function<void(std::string_view)>;
  static constexpr int kMaxAreaRows = 300;
  static constexpr int kMaxAreaColumns = 1000;

  TerminalDisplay(Writer writer, TerminalSize size, ColourDepth depth,
                  const Terminfo& terminal = {}, GlyphSet glyphs = GlyphSet::kUnicode);

  void Present(const Screen& screen) override;
  void Bell() override;
  // The cursor to column 1 of the row under the picture, by a line feed from
  // its last row: at the foot of the terminal the picture moves up a row.
  void LeaveBelow() override;

  // `below` is told the bytes that would put the cursor on a new line under
  // the picture whenever the picture's place changes, and nothing once
  // LeaveBelow has put it there: for the ways out the program does not take
  // itself (TerminalSession::SetLeaveBelow).
  void WhenBelowMoves(Writer below) { below_listener_ = std::move(below); }

  // The terminal changed size: the next picture is drawn in full.
  void Resize(TerminalSize size);
  // Draws the last screen again in full, as after the terminal was disturbed.
  void Repaint();

  // The cells kept for the terminal's area (what is shown and what should be).
  std::size_t CellsHeld() const { return shown_.capacity() + target_.capacity(); }

  // One terminal cell as this display draws it. What cannot be seen (the
  // foreground of a blank, the background of a full block) is left open, so
  // that cells which look the same compare equal.
  struct TermCell {
    char32_t glyph = 0;  // 0: not known to be on the terminal
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    std::uint8_t attributes = 0;
    friend bool operator==(const TermCell&, const TermCell&) = default;
  };
  // The colours and attributes the terminal draws with.
  struct Pen {
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    std::uint8_t attributes = 0;
  };

 private:
  void Compose(const Screen& screen);
  void ComposeText(const Screen& screen, int top, int left);
  void ComposeGraphics(const Screen& screen, int top, int left);
  TermCell TextCell(char32_t glyph, std::uint8_t attribute) const;
  TermCell PixelPair(std::uint8_t upper, std::uint8_t lower) const;
  TermCell GraphicsGlyph(char32_t glyph, std::uint8_t foreground, std::uint8_t background) const;
  TermCell& Target(int row, int column) { return target_[GridIndex(row, area_.columns, column)]; }
  void DrawChanges();
  void DrawRow(int row);
  bool TryErase(int row, int column, int stretch_end, int last_changed);
  bool TryRepeat(int row, int column, int last_changed);
  const std::string& EraseCharacters(int count);  // empty without ech
  const std::string& RepeatTail(int count);       // empty without rep
  void DrawCursor(const Screen& screen);
  void DrawNotice();
  void MoveTo(int row, int column);
  bool FillGap(int row, int column);
  void SetPen(const TermCell& cell);
  void PutCell(int row, int column, const TermCell& cell);
  void Advance(int column, int cells);
  bool PenFits(const TermCell& cell) const;
  std::uint32_t TextColour(int colour) const;
  std::uint32_t PixelColour(std::uint8_t index) const;
  int PictureTop() const { return (area_.rows - kRows) / 2; }
  int PictureLeft() const { return (area_.columns - kMaxColumns) / 2; }
  void Forget();
  void TellBelow(std::string bytes);
  char32_t Narrow(char32_t glyph) const;
  void AppendGlyph(char32_t glyph);

  Writer writer_;
  Writer below_listener_;
  std::string below_;       // as last told
  TerminalSize size_;       // the terminal's own
  TerminalSize area_;       // the part of it drawn, at most kMaxAreaRows x kMaxAreaColumns
  TerminalSize area_from_;  // where that part starts, 0-based
  ColourDepth depth_;
  GlyphSet glyphs_;
  // kAscii: the terminal's character for each line-drawing letter (0: none),
  // and the strings that switch that set on, off, and enable it once.
  std::array<char, 128> line_drawing_{};
  std::string line_drawing_on_, line_drawing_off_, line_drawing_enable_;
  bool line_drawing_shown_ = false;  // switched on in what is being sent
  bool line_drawing_enabled_ = false;
  // The terminal's el, ech (both only under bce) and rep, where it has them.
  Terminfo paint_strings_;
  // ech, and rep without its character, for each count of cells: formatting
  // costs more than drawing, so each is made once, when first needed.
  std::vector<std::string> erase_by_count_;
  std::vector<std::string> repeat_by_count_;
  std::vector<TermCell> shown_;   // what the terminal shows
  std::vector<TermCell> target_;  // what it should show
  std::optional<Screen> last_;
  std::string out_;
  std::optional<Pen> pen_;
  int at_row_ = -1, at_column_ = -1;  // terminal cursor in the area, 0-based; -1: unknown
  std::optional<bool> cursor_shown_;
  bool notice_shown_ = false;
  bool bell_rung_ = false;  // since the last Present
};

}  // namespace vk
