#include "sysinfo/info_screen.hpp"

#include <array>

#include "console/console.hpp"
#include "console/cp437.hpp"

namespace vk {

namespace {

constexpr std::string_view kTop =
    "╔══════════════════════════════════════════════════════════════════════════════╗";
constexpr std::string_view kVersion =
    "║                                 Version 4.0                                  ║";
constexpr std::string_view kEmpty =
    "║                                                                              ║";
constexpr std::string_view kSeparator =
    "╠══════════════════════════════════════════════════════════════════════════════╣";
constexpr std::string_view kFooter =
    "║                        Press any key for main screen...                      ║";
constexpr std::string_view kBottom =
    "╚══════════════════════════════════════════════════════════════════════════════╝";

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

struct Tab {
  std::string_view upper, name, lower;
};

constexpr std::string_view kNarrowUpper =
    "╠═══════════════════════════════╤═════════════╤════════════════════════════════╣";
constexpr std::string_view kNarrowLower =
    "║                               └─────────────┘                                ║";

constexpr std::array<Tab, 8> kTabs{{
    {kNarrowUpper,
     "║                               │  Hardware   │                                ║",
     kNarrowLower},
    {kNarrowUpper,
     "║                               │   Memory    │                                ║",
     kNarrowLower},
    {kNarrowUpper,
     "║                               │    Video    │                                ║",
     kNarrowLower},
    {kNarrowUpper,
     "║                               │     DOS     │                                ║",
     kNarrowLower},
    {kNarrowUpper,
     "║                               │    Mouse    │                                ║",
     kNarrowLower},
    {"╠════════════════════════╤═══════════════════════════╤═════════════════════════╣",
     "║                        │ TSR's, Drivers and Shells │                         ║",
     "║                        └───────────────────────────┘                         ║"},
    {kNarrowUpper,
     "║                               │    Drives   │                                ║",
     kNarrowLower},
    {kNarrowUpper,
     "║                               │   Network   │                                ║",
     kNarrowLower},
}};

}  // namespace

std::string InfoRowText(const InfoLayout& layout, int row) {
  const Tab& tab = kTabs[static_cast<std::size_t>(layout.tab)];
  switch (row) {
    case 1:
      return std::string(kTop);
    case 2:
      return std::string(TitleRow(layout.title));
    case 3:
      return std::string(kVersion);
    case 4:
      return std::string(tab.upper);
    case 5:
      return std::string(tab.name);
    case 6:
      return std::string(tab.lower);
    case 22:
      return std::string(kSeparator);
    case 23:
      return std::string(kFooter);
    case 24:
      return std::string(kBottom);
    default:
      break;
  }
  for (const BodyRow& body : layout.body) {
    if (body.row == row) return std::string(body.text);
  }
  return std::string(kEmpty);
}

void DrawInfoFrame(Console& console, const InfoLayout& layout) {
  console.SetColours(7, 0);
  console.ClearScreen();
  console.SetColours(kFrameColour, kPageBackground);
  // Each row is exactly 80 cells wide, so the next starts on the next row and
  // the last one leaves row 24 without scrolling.
  for (int row = 1; row <= 24; ++row) console.PrintText(Utf8ToCp437(InfoRowText(layout, row)));
  console.SetColours(7, 0);
  console.SetColours(kValueColour, kPageBackground);
}

void PutText(Console& console, int row, int column, std::string_view text) {
  console.MoveCursor(row, column);
  console.PrintText(Utf8ToCp437(text));
}

void PutText(Console& console, int row, int column, std::string_view text, int foreground) {
  SetPageColour(console, foreground);
  PutText(console, row, column, text);
}

void PutBytes(Console& console, int row, int column, std::string_view bytes) {
  std::string shown(bytes);
  for (char& c : shown) {
    const auto code = static_cast<unsigned char>(c);
    if (code == 0 || (code >= 7 && code <= 13) || (code >= 28 && code <= 31)) c = ' ';
  }
  console.MoveCursor(row, column);
  console.PrintText(shown);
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
  return Trimmed(major) + "." + TwoDigits(minor);
}

std::string HexByte(int n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const int b = n & 0xFF;
  return {kDigits[b >> 4], kDigits[b & 0x0F]};
}

std::string TwoDigits(int n) {
  const std::string text = "0" + Trimmed(n);
  return text.substr(text.size() - 2);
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
