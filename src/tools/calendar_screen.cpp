// The one-month calendar on the 40-column screen: today's month with today
// boxed, any month of 1900-1999 on request as MM/YY.

#include <array>
#include <cctype>
#include <chrono>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "tools/screen_kit.hpp"
#include "tools/tools.hpp"

namespace vk {
namespace {

constexpr std::array<const char*, 12> kMonthAbbreviations = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<int, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr int kForeground = 15, kBackground = 1, kBorder = 1, kTodayForeground = 13;
constexpr int kFrameLeft = 6, kFrameRight = 34, kFrameTop = 2, kFrameBottom = 17;
// The error line stays up this long before the prompt returns.
constexpr auto kInvalidEntryPause = std::chrono::seconds(1);

// The month shown: its number, its full year, and the year as the title shows it.
struct MonthView {
  int month = 1;
  int year = 1900;
  std::string title_year;
};

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthLength(int month, int year) {
  return month == 2 && IsLeapYear(year) ? 29 : kDaysInMonth[static_cast<std::size_t>(month - 1)];
}

// 1 = Sunday ... 7 = Saturday, Gregorian calendar. Pre: year > 0 (a two-character
// year text gives 1891 at the least).
int WeekdayOfFirst(int month, int year) {
  static constexpr std::array<int, 12> kOffsets = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const int y = month < 3 ? year - 1 : year;
  return (y + y / 4 - y / 100 + y / 400 + kOffsets[static_cast<std::size_t>(month - 1)] + 1) % 7 +
         1;
}

// The value of the decimal number `text` starts with (blanks skipped), else 0.
int NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int sign = 1;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) sign = text[i++] == '-' ? -1 : 1;
  int value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i++] - '0');
  }
  return sign * value;
}

// A five-character MM/YY entry; the separator is not looked at.
std::optional<MonthView> ParseEntry(const std::string& line) {
  if (line.size() != 5) return std::nullopt;
  const int month = NumericValue(line.substr(0, 2));
  if (month < 1 || month > 12) return std::nullopt;
  return MonthView{month, 1900 + NumericValue(line.substr(3, 2)), "19" + line.substr(3, 2)};
}

void DrawTodayBox(Console& console, int day, int column) {
  console.SetColours(kTodayForeground);
  console.MoveCursor(std::nullopt, column);
  console.PrintText(draw::RightAligned(day, 2));
  const int row = console.CursorRow();
  draw::DrawBox(console, {row - 1, column - 1, 3, 4}, draw::LineStyle::kDouble,
                draw::Interior::kKeep);
  console.MoveCursor(row, column + 3);
  console.SetColours(kForeground);
}

// Days from row 5, one week every second row, weekday w in column 4w + 4.
void DrawDays(Console& console, const MonthView& view, const LocalTime& today) {
  const bool current = view.month == today.month && view.year == today.year;
  int column = 4 * WeekdayOfFirst(view.month, view.year) + 4;
  for (int day = 1; day <= MonthLength(view.month, view.year); ++day) {
    if (current && day == today.day) {
      DrawTodayBox(console, day, column);
    } else {
      console.MoveCursor(std::nullopt, column);
      console.PrintText(draw::RightAligned(day, 2));
    }
    column += 4;
    if (column == 36) {
      console.PrintLine();
      console.PrintLine();
      column = 8;
    }
  }
}

// Drawn after the days, so it covers a Saturday box's right edge.
void DrawFrame(Console& console) {
  draw::DrawBox(console,
                {kFrameTop, kFrameLeft, kFrameBottom - kFrameTop + 1, kFrameRight - kFrameLeft + 1},
                draw::LineStyle::kSingle, draw::Interior::kKeep);
}

void DrawMonthView(Console& console, const MonthView& view, const LocalTime& today) {
  console.SetColours(kForeground, kBackground, kBorder);
  console.ClearScreen();
  draw::PrintLineAt(console, 1, 17,
                    std::string{kMonthAbbreviations[static_cast<std::size_t>(view.month - 1)]} +
                        " " + view.title_year);
  console.PrintLine();
  console.PrintLine("      Sun Mon Tue Wed Thu Fri Sat");
  console.PrintLine();
  DrawDays(console, view, today);
  DrawFrame(console);
  console.SetColours(kForeground);
  draw::PrintAt(console, 18, 15, "Press Key To");
  draw::PrintAt(console, 20, 15, "C-Change Month");
  draw::PrintAt(console, 21, 15, "E-End Program");
  draw::PrintAt(console, 23, 15, "Which: ");
}

// Asks until a valid MM/YY line is typed.
MonthView AskMonth(Console& console) {
  for (;;) {
    console.ClearScreen();
    console.PrintLine();
    console.PrintLine();
    console.PrintLine();
    const std::string line = console.ReadLine("  Enter Month/Year Please MM/YY: ");
    if (auto view = ParseEntry(line)) return *view;
    console.PrintText("Invalid date entry, try again!");
    console.Flush();
    console.Clock().SleepFor(kInvalidEntryPause);
  }
}

}  // namespace

void CalendarScreen(Console& console) {
  console.SetTextWidth(40);
  console.SetColours(kForeground, kBackground, kBorder);
  const LocalTime today = console.Now();
  MonthView view{today.month, today.year, std::to_string(today.year)};
  DrawMonthView(console, view, today);
  for (;;) {
    const std::string key = tools::NextKey(console);
    if (key == "E" || key == "e" || key == std::string{kEsc} || key == std::string{kEnter}) break;
    if (key == "C" || key == "c") {
      view = AskMonth(console);
      DrawMonthView(console, view, today);
    }
  }
  console.SetTextWidth(80);
}

}  // namespace vk
