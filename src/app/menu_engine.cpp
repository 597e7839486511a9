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
        f_(RoundEven(settings.ForeGroundColor)),
        b_(RoundEven(settings.BackGroundColor)),
        h_(RoundEven(settings.HighLiteColor)) {}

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
  void Normal() { console_.SetColours(f_, b_); }
  void Selected() { console_.SetColours(h_, f_); }
  void Reverse() { console_.SetColours(b_, f_); }
  void Print(int row, int column, const std::string& text) {
    console_.MoveCursor(row, column);
    console_.PrintText(text);
  }
  void ShadowCells(int row, int column, int count) {
    draw::ShadowCells(console_, row, column, count);
  }
  std::string Fill(int count) const { return std::string(static_cast<std::size_t>(count), fill_); }
  const Menu& CurrentMenu() const { return catalogue_.menus[static_cast<std::size_t>(m_)]; }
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
    for (int row = 1; row <= 25; ++row) Print(row, 1, Fill(80));
    PaintBanner();
    Reverse();
    Print(25, 1, Blanks(80));
    Normal();
    BuildLetterIndex();
    PaintBar();
    pm_ = m_ = 0;
    i_ = hi_ = 1;
    s_ = 0;
    x_ = 2;
    n_ = w_ = 0;
    DrawBox();
    ShowBarAndDescription();
  }

  // Rows 20 to 23: a double box holding the two banner lines.
  void PaintBanner() {
    console_.SetColours(kBannerForeground, kBannerBackground);
    draw::DrawBox(console_, {20, 1, 4, 80}, draw::LineStyle::kDouble);
    for (int k = 0; k < 2; ++k) Print(21 + k, 2, std::string(kBannerLines[k]));
  }

  void BuildLetterIndex() {
    letters_.clear();
    for (int k = 0; k < MenuCount(catalogue_); ++k) {
      const std::string& title = Title(k);
      const std::size_t first = title.find_first_not_of(' ');
      letters_ += first == std::string::npos ? ' ' : ToUpper(title[first]);
    }
    last_menu_ = static_cast<int>(letters_.size()) - 1;
  }

  void PaintBar() {
    const int length = static_cast<int>(message_.size());
    const int p = std::max((75 - length) / 2, 0);
    const int e = p * 2 + length == 74 ? 1 : 0;
    Print(Row(1), 3,
          Concat({std::string(1, kLight.top_left), Repeat(kLight.horizontal, p), message_,
                  Repeat(kLight.horizontal, e + p), std::string(1, kLight.top_right)}));
    ShadowCells(Row(2), 2, 1);
    Print(Row(2), 3, draw::EdgeRow(kLight.vertical, ' ', 75, kLight.vertical));
    std::string titles;
    for (int k = 0; k <= last_menu_; ++k) titles += Title(k);
    Print(Row(2), 5, titles);
    ShadowCells(Row(3), 2, 1);
    Print(Row(3), 3, draw::EdgeRow(kLight.bottom_left, kLight.horizontal, 75, kLight.bottom_right));
  }

  void ShowBarAndDescription() {
    Normal();
    Print(Row(2), TitleColumn(pm_), Title(pm_));
    Selected();
    Print(Row(2), TitleColumn(m_), Title(m_));
    const std::string& description = CurrentMenu().description;
    const int q = (80 - static_cast<int>(description.size())) / 2;
    Reverse();
    Print(25, 1, Blanks(q) + description + Blanks(q));
    Normal();
  }

  void DrawBox() {
    Normal();
    for (int offset = 5; offset <= 6 + n_; ++offset) Print(Row(offset), x_ - 1, Fill(w_ + 7));
    Print(Row(4), 1, Fill(1));
    ShadowCells(Row(4), 2, 77);
    Print(Row(4), 79, Fill(2));

    n_ = ItemCount(CurrentMenu());
    w_ = 0;
    for (int k = 1; k <= n_; ++k) w_ = std::max(w_, static_cast<int>(Item(k).size()));
    if (n_ == 0) return;
    const int bc = TitleColumn(m_);
    const int title_width = static_cast<int>(Title(m_).size());
    x_ = std::max(bc + w_ > 77 ? 72 - w_ : bc - 3, 4);

    // The top edge frames the title from below.
    const char dash = kLight.horizontal;
    Print(Row(4), x_,
          Concat({std::string(1, kLight.top_left), Repeat(dash, bc - x_ - 1),
                  std::string(1, kLight.bottom_right), Blanks(title_width - 2),
                  std::string(1, kLight.bottom_left), Repeat(dash, x_ + w_ + 5 - bc - title_width),
                  std::string(1, kLight.top_right)}));
    for (int k = 1; k <= n_; ++k) {
      ShadowCells(Row(4 + k), x_ - 1, 1);
      Print(Row(4 + k), x_,
            Concat({std::string(1, kLight.vertical), NumberedItem(k),
                    Blanks(w_ - static_cast<int>(Item(k).size()) + 1),
                    std::string(1, kLight.vertical)}));
    }
    ShadowCells(Row(5 + n_), x_ - 1, 1);
    Print(Row(5 + n_), x_, draw::EdgeRow(kLight.bottom_left, dash, w_ + 4, kLight.bottom_right));
    ShadowCells(Row(6 + n_), x_ - 1, w_ + 6);
    Highlight();
  }

  void Highlight() {
    Normal();
    if (n_ == 0) return;
    if (i_ > n_) i_ = 1;
    if (i_ < 1) i_ = n_;
    Print(Row(4 + hi_), x_ + 1, NumberedItem(hi_));
    Selected();
    Print(Row(4 + i_), x_ + 1, NumberedItem(i_));
    hi_ = i_;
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
      console_.MoveCursor(Row(1), 4);
      console_.PrintLine(DateBarText(now));
    }
    if (settings_.TimeDisplay != 0) {
      console_.MoveCursor(Row(1), 69);
      console_.PrintLine(ClockText(now));
    }
    return now;
  }

  std::optional<SelectionCode> HandleKey(const std::string& key) {
    if (IsExtendedKey(key)) {
      HandleExtended(static_cast<unsigned char>(key[1]));
      return std::nullopt;
    }
    const char c = ToUpper(key[0]);
    if (c == kEnter && n_ > 0) return m_ * 10 + hi_;
    if (c >= '1' && c <= '9' && c - '0' <= n_) {
      i_ = c - '0';
      Highlight();
      return m_ * 10 + hi_;
    }
    LetterSearch(c);
    return std::nullopt;
  }

  void HandleExtended(int scan_code) {
    switch (scan_code) {
      case scan::kRight:
        OpenMenu(m_ == last_menu_ ? 0 : m_ + 1);
        s_ = m_;
        break;
      case scan::kLeft:
        OpenMenu(m_ == 0 ? last_menu_ : m_ - 1);
        s_ = m_;
        break;
      case scan::kDown:
      case scan::kUp:
        pm_ = m_;
        i_ += scan_code == scan::kDown ? 1 : -1;
        Highlight();
        ShowBarAndDescription();
        break;
      default:
        break;
    }
  }

  // Repeated presses of one letter step through the menus whose titles start
  // with it, from the search position on, wrapping to the first.
  void LetterSearch(char c) {
    std::size_t found = std::string::npos;
    if (s_ != 0) found = letters_.find(c, static_cast<std::size_t>(s_));
    if (s_ == 0 || found == std::string::npos) found = letters_.find(c);
    if (found == std::string::npos) return;
    s_ = static_cast<int>(found) + 1;
    OpenMenu(s_ - 1);
  }

  void OpenMenu(int menu) {
    pm_ = m_;
    m_ = menu;
    i_ = hi_ = 1;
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
      console_.Reseed(x_);
      ShadowCells(row, column, static_cast<int>(kBlankerMessage.size()));
      do {
        row = static_cast<int>(std::floor(console_.Random() * 25));
        column = static_cast<int>(std::floor(console_.Random() * 80));
      } while (row < 1 || row > 24 || column < 1 || column > 60);
      Normal();
      Print(row, column, std::string(kBlankerMessage));
      const int second = console_.Now().second;
      while (console_.Now().second == second && !SleepToNextSecond(console_)) {
      }
      if (!console_.PollKey().empty()) return;
    }
  }

  static char ToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }

  Console& console_;
  const ToneFn& tone_;
  const MenuCatalogue& catalogue_;
  const MenuSettings& settings_;
  std::string_view message_;
  char fill_;
  int f_, b_, h_;
  std::string letters_;
  int last_menu_ = 0;
  int m_ = 0, pm_ = 0;
  int i_ = 1, hi_ = 1, n_ = 0, w_ = 0;
  int x_ = 2;
  int s_ = 0;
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
