#include "app/menu_engine.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "app/text_util.hpp"
#include "console/console.hpp"
#include "console/draw.hpp"
#include "console/keys.hpp"

namespace vk {

const std::string_view kBannerLines[2] = {
    "         Professional Velkarion Disk And File System  -  Version 4.01         ",
    "  Made By The Velkarion Software Team  -  Read The Warnings Before You Start  ",
};

namespace {

using draw::Blanks;
using draw::Repeat;

constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
constexpr std::string_view kBlankerMessage = "...Press Any Key...";
constexpr int kBannerForeground = 15, kBannerBackground = 1;

constexpr const draw::LineGlyphs& kLight = draw::kSingleLine;

// The clock text in the bar frame: a true 12-hour clock, 10 characters.
std::string ClockText(const LocalTime& now) {
  const int hour = now.hour % 12 == 0 ? 12 : now.hour % 12;
  return Concat({std::string(1, draw::kRightPointer), draw::RightAligned(hour, 2), ":",
                 draw::TwoDigits(now.minute), " ", now.hour < 12 ? "Am" : "Pm",
                 std::string(1, draw::kLeftPointer)});
}

// The date text in the bar frame, 11 characters: >Mar 07,96<.
std::string DateBarText(const LocalTime& now) {
  const std::size_t month = static_cast<std::size_t>(std::clamp(now.month, 1, 12));
  return Concat({std::string(1, draw::kRightPointer), kMonths.substr(3 * month - 3, 3), " ",
                 draw::TwoDigits(now.day), ",", draw::TwoDigits(now.year % 100),
                 std::string(1, draw::kLeftPointer)});
}

// Sleeps until just past the next second boundary, or until a key waits.
bool SleepToNextSecond(Console& console) {
  const int millisecond = console.Now().millisecond;
  return console.WaitForKey(std::chrono::milliseconds(1001 - millisecond));
}

class MenuEngine {
 public:
  MenuEngine(Console& console, const ToneFn& tone, const MenuCatalogue& catalogue,
             const MenuSettings& settings, std::string_view message)
      : console_(console),
        tone_(tone),
        catalogue_(catalogue),
        settings_(settings),
        message_(message),
        fill_(static_cast<char>(settings.BackGroundChar)),
        foreground_(RoundEven(settings.ForeGroundColor)),
        background_(RoundEven(settings.BackGroundColor)),
        highlight_(RoundEven(settings.HighLiteColor)) {}

  void Paint() {
    FullPaint();
    ShowDateAndTime();
  }

  std::optional<SelectionCode> Run() {
    FullPaint();
    for (;;) {
      std::string key;
      switch (Wait(key)) {
        case WaitEnd::kEsc:
          return std::nullopt;
        case WaitEnd::kIdle:
          Blank();
          FullPaint();
          break;
        case WaitEnd::kKey:
          if (std::optional<SelectionCode> code = HandleKey(key)) return code;
          break;
      }
    }
  }

 private:
  enum class WaitEnd { kKey, kEsc, kIdle };

  // Rows hang from the top position, which may hold a fraction: each row is
  // rounded on its own.
  int Row(int offset) const { return RoundEven(settings_.TopPosition + offset); }
  void Normal() { console_.SetColours(foreground_, background_); }
  void Selected() { console_.SetColours(highlight_, foreground_); }
  void Reverse() { console_.SetColours(background_, foreground_); }
  void ShadowCells(int row, int column, int count) {
    draw::ShadowCells(console_, row, column, count);
  }
  std::string Fill(int count) const { return std::string(static_cast<std::size_t>(count), fill_); }
  const Menu& CurrentMenu() const { return catalogue_.menus[static_cast<std::size_t>(menu_)]; }
  const std::string& Title(int menu) const {
    return catalogue_.menus[static_cast<std::size_t>(menu)].title;
  }
  const std::string& Item(int k) const {
    return CurrentMenu().items[static_cast<std::size_t>(k - 1)];
  }
  int TitleColumn(int menu) const {
    int column = 5;
    for (int k = 0; k < menu; ++k) column += static_cast<int>(Title(k).size());
    return column;
  }
  std::string NumberedItem(int k) const {
    return Concat({Console::NumberText(k).substr(1), ". ", Item(k)});
  }

  void FullPaint() {
    Normal();
    for (int row = 1; row <= 25; ++row) draw::PrintAt(console_, row, 1, Fill(80));
    PaintBanner();
    Reverse();
    draw::PrintAt(console_, 25, 1, Blanks(80));
    Normal();
    BuildLetterIndex();
    PaintBar();
    previous_menu_ = menu_ = 0;
    item_ = highlighted_ = 1;
    search_from_ = 0;
    box_column_ = 2;
    item_count_ = item_width_ = 0;
    DrawBox();
    ShowBarAndDescription();
  }

  // Rows 20 to 23: a double box holding the two banner lines.
  void PaintBanner() {
    console_.SetColours(kBannerForeground, kBannerBackground);
    draw::DrawBox(console_, {20, 1, 4, 80}, draw::LineStyle::kDouble);
    for (int k = 0; k < 2; ++k) draw::PrintAt(console_, 21 + k, 2, kBannerLines[k]);
  }

  void BuildLetterIndex() {
    letters_.clear();
    for (int k = 0; k < MenuCount(catalogue_); ++k) {
      const std::string& title = Title(k);
      const std::size_t first = title.find_first_not_of(' ');
      letters_ += first == std::string::npos ? ' ' : draw::UpperAscii(title[first]);
    }
    last_menu_ = static_cast<int>(letters_.size()) - 1;
  }

  void PaintBar() {
    const int length = static_cast<int>(message_.size());
    // The message centred in 75 dashes; an odd remainder goes to the right.
    const int dashes = std::max((75 - length) / 2, 0);
    const int odd = dashes * 2 + length == 74 ? 1 : 0;
    draw::PrintAt(
        console_, Row(1), 3,
        Concat({std::string(1, kLight.top_left), Repeat(kLight.horizontal, dashes), message_,
                Repeat(kLight.horizontal, odd + dashes), std::string(1, kLight.top_right)}));
    ShadowCells(Row(2), 2, 1);
    draw::PrintAt(console_, Row(2), 3, draw::EdgeRow(kLight.vertical, ' ', 75, kLight.vertical));
    std::string titles;
    for (int k = 0; k <= last_menu_; ++k) titles += Title(k);
    draw::PrintAt(console_, Row(2), 5, titles);
    ShadowCells(Row(3), 2, 1);
    draw::PrintAt(console_, Row(3), 3,
                  draw::EdgeRow(kLight.bottom_left, kLight.horizontal, 75, kLight.bottom_right));
  }

  void ShowBarAndDescription() {
    Normal();
    draw::PrintAt(console_, Row(2), TitleColumn(previous_menu_), Title(previous_menu_));
    Selected();
    draw::PrintAt(console_, Row(2), TitleColumn(menu_), Title(menu_));
    const std::string& description = CurrentMenu().description;
    const int margin = (80 - static_cast<int>(description.size())) / 2;
    Reverse();
    draw::PrintAt(console_, 25, 1, Blanks(margin) + description + Blanks(margin));
    Normal();
  }

  void DrawBox() {
    Normal();
    for (int offset = 5; offset <= 6 + item_count_; ++offset)
      draw::PrintAt(console_, Row(offset), box_column_ - 1, Fill(item_width_ + 7));
    draw::PrintAt(console_, Row(4), 1, Fill(1));
    ShadowCells(Row(4), 2, 77);
    draw::PrintAt(console_, Row(4), 79, Fill(2));

    item_count_ = ItemCount(CurrentMenu());
    item_width_ = 0;
    for (int k = 1; k <= item_count_; ++k)
      item_width_ = std::max(item_width_, static_cast<int>(Item(k).size()));
    if (item_count_ == 0) return;
    const int title_column = TitleColumn(menu_);
    const int title_width = static_cast<int>(Title(menu_).size());
    box_column_ =
        std::max(title_column + item_width_ > 77 ? 72 - item_width_ : title_column - 3, 4);

    // The top edge frames the title from below.
    const char dash = kLight.horizontal;
    draw::PrintAt(
        console_, Row(4), box_column_,
        Concat({std::string(1, kLight.top_left), Repeat(dash, title_column - box_column_ - 1),
                std::string(1, kLight.bottom_right), Blanks(title_width - 2),
                std::string(1, kLight.bottom_left),
                Repeat(dash, box_column_ + item_width_ + 5 - title_column - title_width),
                std::string(1, kLight.top_right)}));
    for (int k = 1; k <= item_count_; ++k) {
      ShadowCells(Row(4 + k), box_column_ - 1, 1);
      draw::PrintAt(console_, Row(4 + k), box_column_,
                    Concat({std::string(1, kLight.vertical), NumberedItem(k),
                            Blanks(item_width_ - static_cast<int>(Item(k).size()) + 1),
                            std::string(1, kLight.vertical)}));
    }
    ShadowCells(Row(5 + item_count_), box_column_ - 1, 1);
    draw::PrintAt(console_, Row(5 + item_count_), box_column_,
                  draw::EdgeRow(kLight.bottom_left, dash, item_width_ + 4, kLight.bottom_right));
    ShadowCells(Row(6 + item_count_), box_column_ - 1, item_width_ + 6);
    Highlight();
  }

  void Highlight() {
    Normal();
    if (item_count_ == 0) return;
    if (item_ > item_count_) item_ = 1;
    if (item_ < 1) item_ = item_count_;
    draw::PrintAt(console_, Row(4 + highlighted_), box_column_ + 1, NumberedItem(highlighted_));
    Selected();
    draw::PrintAt(console_, Row(4 + item_), box_column_ + 1, NumberedItem(item_));
    highlighted_ = item_;
    Normal();
  }

  // Rewrites the date and time once a second until a key comes, Esc is
  // pressed, or the idle time for the blanker has passed.
  WaitEnd Wait(std::string& key) {
    const int minute_mark = console_.Now().minute;
    for (;;) {
      key = console_.PollKey();
      if (key == std::string(1, kEsc)) return WaitEnd::kEsc;
      const LocalTime now = ShowDateAndTime();
      if (!key.empty()) return WaitEnd::kKey;
      // Plain minute numbers: a wait begun in minutes 57-59 never blanks.
      if (settings_.ScreenBlank != 0 && minute_mark + 2 < now.minute) return WaitEnd::kIdle;
      SleepToNextSecond(console_);
    }
  }

  LocalTime ShowDateAndTime() {
    const LocalTime now = console_.Now();
    if (settings_.DateDisplay != 0) {
      draw::PrintLineAt(console_, Row(1), 4, DateBarText(now));
    }
    if (settings_.TimeDisplay != 0) {
      draw::PrintLineAt(console_, Row(1), 69, ClockText(now));
    }
    return now;
  }

  std::optional<SelectionCode> HandleKey(const std::string& key) {
    if (IsExtendedKey(key)) {
      HandleExtended(static_cast<unsigned char>(key[1]));
      return std::nullopt;
    }
    const char letter = draw::UpperAscii(key[0]);
    if (letter == kEnter && item_count_ > 0) return menu_ * 10 + highlighted_;
    if (letter >= '1' && letter <= '9' && letter - '0' <= item_count_) {
      item_ = letter - '0';
      Highlight();
      return menu_ * 10 + highlighted_;
    }
    LetterSearch(letter);
    return std::nullopt;
  }

  void HandleExtended(int scan_code) {
    switch (scan_code) {
      case scan::kRight:
        OpenMenu(menu_ == last_menu_ ? 0 : menu_ + 1);
        search_from_ = menu_;
        break;
      case scan::kLeft:
        OpenMenu(menu_ == 0 ? last_menu_ : menu_ - 1);
        search_from_ = menu_;
        break;
      case scan::kDown:
      case scan::kUp:
        previous_menu_ = menu_;
        item_ += scan_code == scan::kDown ? 1 : -1;
        Highlight();
        ShowBarAndDescription();
        break;
      default:
        break;
    }
  }

  // Repeated presses of one letter step through the menus whose titles start
  // with it, from the search position on, wrapping to the first.
  void LetterSearch(char letter) {
    std::size_t found = std::string::npos;
    if (search_from_ != 0) found = letters_.find(letter, static_cast<std::size_t>(search_from_));
    if (search_from_ == 0 || found == std::string::npos) found = letters_.find(letter);
    if (found == std::string::npos) return;
    search_from_ = static_cast<int>(found) + 1;
    OpenMenu(search_from_ - 1);
  }

  void OpenMenu(int menu) {
    previous_menu_ = menu_;
    menu_ = menu;
    item_ = highlighted_ = 1;
    DrawBox();
    ShowBarAndDescription();
  }

  void Blank() {
    tone_(600, 3);
    tone_(400, 3);
    console_.SetColours(0, 0);
    console_.ClearScreen();
    int row = 1, column = 1;
    for (;;) {
      console_.Reseed(box_column_);
      ShadowCells(row, column, static_cast<int>(kBlankerMessage.size()));
      do {
        row = static_cast<int>(std::floor(console_.Random() * 25));
        column = static_cast<int>(std::floor(console_.Random() * 80));
      } while (row < 1 || row > 24 || column < 1 || column > 60);
      Normal();
      draw::PrintAt(console_, row, column, kBlankerMessage);
      const int second = console_.Now().second;
      while (console_.Now().second == second && !SleepToNextSecond(console_)) {
      }
      if (!console_.PollKey().empty()) return;
    }
  }

  Console& console_;
  const ToneFn& tone_;
  const MenuCatalogue& catalogue_;
  const MenuSettings& settings_;
  std::string_view message_;
  char fill_;                                // the background pattern's character
  int foreground_, background_, highlight_;  // the colour codes, rounded
  // The first non-blank character of each title, upper-cased, for the letter
  // search; last_menu_ is the index of the last menu.
  std::string letters_;
  int last_menu_ = 0;
  // The open menu (from 0), and the one open before it, whose title is drawn
  // normal again when the bar is shown.
  int menu_ = 0, previous_menu_ = 0;
  // The item to select (Highlight() wraps it into 1 to item_count_), and the
  // item drawn selected.
  int item_ = 1, highlighted_ = 1;
  // The box as last drawn, which the next one erases first: its item count,
  // its widest item and its left column (the blanker's seed as well).
  int item_count_ = 0, item_width_ = 0, box_column_ = 2;
  // The index in letters_ the letter search starts at: just after the menu
  // it found last, or at the menu Left or Right opened; 0 at first. Nothing
  // found from there, it searches from 0.
  int search_from_ = 0;
};

}  // namespace

std::optional<SelectionCode> RunMenu(Console& console, const ToneFn& tone,
                                     const MenuCatalogue& catalogue, const MenuSettings& settings,
                                     std::string_view top_line_message) {
  return MenuEngine(console, tone, catalogue, settings, top_line_message).Run();
}

void PaintMenu(Console& console, const MenuCatalogue& catalogue, const MenuSettings& settings,
               std::string_view top_line_message) {
  const ToneFn silent;
  MenuEngine(console, silent, catalogue, settings, top_line_message).Paint();
}

}  // namespace vk
