#pragma once

// The framed page every information screen is drawn on, its colours, the key
// wait that ends it, and the value formats the screens share.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vk {

class Console;

// Colours of the page (foreground on blue).
inline constexpr int kFrameColour = 14;
inline constexpr int kValueColour = 15;
inline constexpr int kAnswerColour = 12;
inline constexpr int kPageBackground = 1;

enum class InfoTitle { kCommon, kHardware, kVideo };
enum class InfoTab { kHardware, kMemory, kVideo, kDos, kMouse, kShells, kDrives, kNetwork };

// One labelled body row (7 to 21), as UTF-8; rows not listed are empty.
struct BodyRow {
  int row;
  std::string_view text;
};

struct InfoLayout {
  InfoTitle title;
  InfoTab tab;
  std::span<const BodyRow> body;
};

// Clears in 7 on 0, draws the 24 rows in 14 on 1, then leaves 15 on 1 in force.
void DrawInfoFrame(Console& console, const InfoLayout& layout);
// Prints a UTF-8 text at row, column in the colours in force.
void PutText(Console& console, int row, int column, std::string_view text);
void PutText(Console& console, int row, int column, std::string_view text, int foreground);
// Prints bytes a machine handed over (a ROM date, a server name) as they
// stand; zero bytes and the console's control codes show as blanks, so no such
// byte can move the cursor or clear the page.
void PutBytes(Console& console, int row, int column, std::string_view bytes);
// A default-formatted number printed from `column` (its first digit at column + 1).
void PutNumber(Console& console, int row, int column, double number);
void SetPageColour(Console& console, int foreground);
// Waits for one key and throws all of it away.
void WaitInfoKey(Console& console);

// Formats.
std::string Trimmed(std::int64_t n);              // digits, "-" when negative
std::string FormatKB(std::int64_t kb);            // 640K
std::string FormatVersion(int major, int minor);  // 6.02, 3.30
std::string HexByte(int n);                       // 00, 0C, FC
std::string YesNo(bool yes);                      // "yes" / "no"
// Rounds numerator / denominator to the nearest integer, a half to the even one.
std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator);

}  // namespace vk
