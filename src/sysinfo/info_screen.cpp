#include "sysinfo/info_screen.hpp"

#include <array>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/draw.hpp"

namespace vk {

namespace {

constexpr const draw::LineGlyphs& kDouble = draw::kDoubleLine;
constexpr const draw::LineGlyphs& kSingle = draw::kSingleLine;
constexpr int kInner = 78;  // cells between the frame's two sides

// The rows of the frame that carry text, as quoted (UTF-8).
constexpr std::string_view kVersion =
    "║                                 Version 4.0                                  ║";
constexpr std::string_view kFooter =
    "║                        Press any key for main screen...                      ║";

constexpr std::string_view TitleRow(InfoTitle title) {
  switch (title) {
    case InfoTitle::kHardware:
      return "║                         Velkarion Systen Information                         ║";
    case InfoTitle::kVideo:
      return "║                        Velkarion System Information                          ║";
    case InfoTitle::kCommon:
      break;
  }
  return "║                         Velkarion System Information                         ║";
}

// A section tab: its name row as quoted, and the cells of the frame's width
// left of its left bar and between its bars, which place its two edges.
struct Tab {
  std::string_view name_row;
  int left;
  int width;
};

constexpr std::array<Tab, 8> kTabs{{
    {"║                               │  Hardware   │                                ║", 31, 13},
    {"║                               │   Memory    │                                ║", 31, 13},
    {"║                               │    Video    │                                ║", 31, 13},
    {"║                               │     DOS     │                                ║", 31, 13},
    {"║                               │    Mouse    │                                ║", 31, 13},
    {"║                        │ TSR's, Drivers and Shells │                         ║", 24, 27},
    {"║                               │    Drives   │                                ║", 31, 13},
    {"║                               │   Network   │                                ║", 31, 13},
}};

// The tab's upper edge, where its bars leave the double rule downwards.
std::string TabUpperEdge(const Tab& tab) {
  const int right = kInner - tab.left - tab.width - 2;
  return draw::EdgeRow(kDouble.tee_right, kDouble.horizontal, tab.left,
                       draw::kMixedLines.double_tee_down) +
         draw::Repeat(kDouble.horizontal, tab.width) +
         draw::EdgeRow(draw::kMixedLines.double_tee_down, kDouble.horizontal, right,
                       kDouble.tee_left);
}

// The tab's lower edge: its single box closes inside the empty body row.
std::string TabLowerEdge(const Tab& tab) {
  const int right = kInner - tab.left - tab.width - 2;
  return kDouble.vertical + draw::Blanks(tab.left) +
         draw::EdgeRow(kSingle.bottom_left, kSingle.horizontal, tab.width, kSingle.bottom_right) +
         draw::Blanks(right) + kDouble.vertical;
}

// The row texts of a page, in code page 437.
std::string RowBytes(const InfoLayout& layout, int row) {
  const Tab& tab = kTabs[static_cast<std::size_t>(layout.tab)];
  switch (row) {
    case 1:
      return draw::EdgeRow(kDouble.top_left, kDouble.horizontal, kInner, kDouble.top_right);
    case 2:
      return Utf8ToCp437(TitleRow(layout.title));
    case 3:
      return Utf8ToCp437(kVersion);
    case 4:
      return TabUpperEdge(tab);
    case 5:
      return Utf8ToCp437(tab.name_row);
    case 6:
      return TabLowerEdge(tab);
    case 22:
      return draw::EdgeRow(kDouble.tee_right, kDouble.horizontal, kInner, kDouble.tee_left);
    case 23:
      return Utf8ToCp437(kFooter);
    case 24:
      return draw::EdgeRow(kDouble.bottom_left, kDouble.horizontal, kInner, kDouble.bottom_right);
    default:
      break;
  }
  for (const BodyRow& body : layout.body) {
    if (body.row == row) return Utf8ToCp437(body.text);
  }
  return draw::EdgeRow(kDouble.vertical, ' ', kInner, kDouble.vertical);
}

}  // namespace

void DrawInfoFrame(Console& console, const InfoLayout& layout) {
  console.SetColours(7, 0);
  console.ClearScreen();
  console.SetColours(kFrameColour, kPageBackground);
  // Each row is exactly 80 cells wide, so the next starts on the next row and
  // the last one leaves row 24 without scrolling.
  for (int row = 1; row <= 24; ++row) console.PrintText(RowBytes(layout, row));
  console.SetColours(7, 0);
  console.SetColours(kValueColour, kPageBackground);
}

void PutText(Console& console, int row, int column, std::string_view text) {
  draw::PrintAt(console, row, column, Utf8ToCp437(text));
}

void PutText(Console& console, int row, int column, std::string_view text, int foreground) {
  SetPageColour(console, foreground);
  PutText(console, row, column, text);
}

void PutBytes(Console& console, int row, int column, std::string_view bytes) {
  std::string shown(bytes);
  for (char& c : shown) {
    const auto code = static_cast<unsigned char>(c);
    if (code == 0 || draw::IsConsoleControl(code)) c = ' ';
  }
  draw::PrintAt(console, row, column, shown);
}

void PutNumber(Console& console, int row, int column, double number) {
  console.MoveCursor(row, column);
  console.PrintNumber(number);
}

void SetPageColour(Console& console, int foreground) {
  console.SetColours(foreground, kPageBackground);
}

void WaitInfoKey(Console& console) {
  console.WaitKeyDiscard();
}

std::string Trimmed(std::int64_t n) {
  return std::to_string(n);
}

std::string FormatKB(std::int64_t kb) {
  return Trimmed(kb) + "K";
}

std::string FormatVersion(int major, int minor) {
  return Trimmed(major) + "." + draw::TwoDigits(minor);
}

std::string HexByte(int n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const int b = n & 0xFF;
  return {kDigits[b >> 4], kDigits[b & 0x0F]};
}

std::string YesNo(bool yes) {
  return yes ? "yes" : "no";
}

std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;
  const std::int64_t twice_rest = 2 * (numerator % denominator);
  if (twice_rest > denominator || (twice_rest == denominator && quotient % 2 != 0)) ++quotient;
  return quotient;
}

}  // namespace vk
