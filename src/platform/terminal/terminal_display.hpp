#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/host.hpp"
#include "console/screen.hpp"
#include "platform/terminal/terminal_session.hpp"

namespace vk {

// The index of (row, column), both from 0, in a row-major grid `width` wide.
inline std::size_t GridIndex(int row, int width, int column) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(column);
}

enum class ColourDepth {
  kSixteen,    // the 16 SGR colours, the 256-colour cube for the graphics mode
  kTrueColour  // the exact palettes in 24-bit colour
};

// 24-bit colour when COLORTERM says "truecolor" or "24bit".
ColourDepth ColourDepthFromEnvironment();

// Shows the console's screen on a terminal, sending only what changed.
//
// The 80x25 screen is centred in the terminal; the area around it takes the
// border colour. A 40-column screen draws each cell two columns wide (the
// character in the left one); the graphics mode draws 320x200 pixels as
// 80x25 half-block cells, with text-grid cells that hold a character drawn
// as that character. A terminal under 80x25 gets one line asking for a
// larger window, and a full picture once it is large enough.
//
// Each Present ends in at most one call of the writer. Bell() rings at once,
// once between two Presents however often it is called.
class TerminalDisplay : public Display {
 public:
  using Writer = std::function<void(std::string_view)>;

  TerminalDisplay(Writer writer, TerminalSize size, ColourDepth depth);

  void Present(const Screen& screen) override;
  void Bell() override;
  // The cursor to column 1 of the row under the picture, by a line feed from
  // its last row: at the foot of the terminal the picture moves up a row.
  void LeaveBelow() override;

  // The terminal changed size: the next picture is drawn in full.
  void Resize(TerminalSize size);
  // Draws the last screen again in full, as after the terminal was disturbed.
  void Repaint();

  // One terminal cell as this display last drew it.
  struct TermCell {
    char32_t glyph = 0;  // 0: not known to be on the terminal
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    bool blink = false;
    friend bool operator==(const TermCell&, const TermCell&) = default;
  };

 private:
  struct Pen {
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    bool blink = false;
  };

  void Compose(const Screen& screen);
  void ComposeText(const Screen& screen, int top, int left);
  void ComposeGraphics(const Screen& screen, int top, int left);
  TermCell& Target(int row, int column) { return target_[GridIndex(row, size_.columns, column)]; }
  void DrawChanges();
  void DrawCursor(const Screen& screen);
  void DrawNotice();
  void MoveTo(int row, int column);
  void SetPen(const TermCell& cell);
  void PutCell(int row, int column, const TermCell& cell);
  bool PenMatches(const TermCell& cell) const;
  std::uint32_t TextColour(int colour) const;
  std::uint32_t PixelColour(std::uint8_t index) const;
  void Forget();

  Writer writer_;
  TerminalSize size_;
  ColourDepth depth_;
  std::vector<TermCell> shown_;   // what the terminal shows
  std::vector<TermCell> target_;  // what it should show
  std::optional<Screen> last_;
  std::string out_;
  std::optional<Pen> pen_;
  int at_row_ = -1, at_column_ = -1;  // terminal cursor, 0-based; -1: unknown
  std::optional<bool> cursor_shown_;
  bool notice_shown_ = false;
  bool bell_rung_ = false;  // since the last Present
};

}  // namespace vk
