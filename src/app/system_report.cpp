#include "app/system_report.hpp"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/catalogue.hpp"
#include "app/replace_file.hpp"
#include "app/text_util.hpp"
#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/draw.hpp"
#include "console/failure.hpp"
#include "console/host.hpp"
#include "sysinfo/screens.hpp"

namespace vk {

namespace {

constexpr int kMenuT = 19;

// As the notice the item shows before, it fills row 18.
constexpr std::string_view kSystemInfoWritten =
    "---   All Dos System Info. Was Gathered And Printed to SYSTEM.TXT            ---";
static_assert(kSystemInfoWritten.size() == 80);

// More pages than any screen draws: a screen that kept asking would be a fault.
constexpr std::size_t kMostPages = 64;

// Keeps the screen as it was last shown.
class MemoryDisplay : public Display {
 public:
  void Present(const Screen& screen) override { last = screen; }
  void Bell() override {}
  Screen last;
};

// Every wait for a key is the end of a page: the page as shown is kept and a
// key is handed over, which ends it. A poll finds no key.
class PageKeys : public KeySource {
 public:
  explicit PageKeys(const MemoryDisplay& display) : display_(display) {}
  std::string ReadKey(Duration timeout) override {
    if (timeout == Duration::zero()) return {};
    if (pages.size() == kMostPages) throw std::runtime_error("an information screen never ended");
    pages.push_back(display_.last);
    return "\r";
  }
  std::vector<Screen> pages;

 private:
  const MemoryDisplay& display_;
};

// The screens ask no time; a pause would pass at once.
class StillClock : public HostClock {
 public:
  LocalTime Now() override { return {}; }
  Duration Monotonic() override { return now_; }
  void SleepFor(Duration d) override { now_ += d; }

 private:
  Duration now_{0};
};

// The rows of a page, down to its last row that is not blank, each without
// its trailing blanks.
std::string PageText(const Screen& page, TextForm form) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kRows; ++row) {
    std::string text;
    for (int column = 1; column <= page.width; ++column) {
      const std::uint8_t code = page.At(row, column).code;
      if (form == TextForm::kAscii)
        text += Cp437ToAscii(code);
      else
        AppendUtf8(text, Cp437ToUnicode(code));
    }
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(std::move(text));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

std::string Heading(const std::string& item) {
  const std::size_t first = item.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return item.substr(first, item.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string SystemReport(Machine& machine, TextForm form) {
  const MenuCatalogue catalogue = FillCatalogue();
  std::string report;
  for (std::size_t k = 0; k < kInfoScreens.size(); ++k) {
    MemoryDisplay display;
    PageKeys keys(display);
    StillClock clock;
    Console console(keys, display, clock);
    kInfoScreens[k](console, machine);
    if (k > 0) report += "\n";
    report += Heading(catalogue.menus[kMenuT].items[k]) + "\n";
    for (std::size_t page = 0; page < keys.pages.size(); ++page) {
      if (page > 0) report += "\n";
      report += PageText(keys.pages[page], form);
    }
  }
  return report;
}

void GatherSystemInfo(Console& console, Machine& machine) {
  if (const std::error_code error = WriteOutputFile(kSystemInfoFileName, SystemReport(machine)))
    throw ActionFailure(Concat({kSystemInfoFileName, " not written: ", error.message()}));
  draw::PrintLineAt(console, 18, 1, kSystemInfoWritten);
  console.PauseSeconds(3);
}

}  // namespace vk
