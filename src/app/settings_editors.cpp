// The editors of menu " B ": each draws its prompt page over the menu, shows the
// current value and takes a new one, or flips a switch.
#include <string>

#include "app/settings.hpp"
#include "app/text_pages.hpp"
#include "app/text_util.hpp"
#include "console/console.hpp"

namespace vk {

namespace {

constexpr int kPromptRow = 18;
constexpr const char* kAnswerPrompt = "--> ";

struct NumberEditor {
  int code;
  double MenuSettings::*field;
  PageId page;
  double upper_limit;
};

constexpr NumberEditor kNumberEditors[] = {
    {11, &MenuSettings::BackGroundColor, PageId::BackColorPage, 15},
    {12, &MenuSettings::ForeGroundColor, PageId::ForeColorPage, 15},
    {13, &MenuSettings::HighLiteColor, PageId::HighLitePage, 31},
    {16, &MenuSettings::TopPosition, PageId::TopPositionPage, 9},
};

struct Switch {
  int code;
  double MenuSettings::*field;
  PageId page;
  int page_row;
  int state_row;
  int state_column;
};

constexpr Switch kSwitches[] = {
    {17, &MenuSettings::TimeDisplay, PageId::TimePage, 18, 19, 55},
    {18, &MenuSettings::DateDisplay, PageId::DatePage, 18, 19, 55},
    {19, &MenuSettings::ScreenBlank, PageId::BlankPage, 17, 18, 59},
};

// The typed value, when the answer is not empty and begins with a number.
std::optional<double> AskValue(Console& console, int row) {
  console.MoveCursor(row, 10);
  const std::string answer = console.ReadItem(kAnswerPrompt);
  if (answer.empty()) return std::nullopt;
  return LeadingNumber(answer);
}

void EditNumber(Console& console, MenuSettings& settings, const NumberEditor& editor) {
  ShowPage(console, settings, Page(editor.page), kPromptRow, PageKind::kPrompt);
  console.MoveCursor(19, 45);
  console.PrintNumber(settings.*editor.field, true);
  const std::optional<double> value = AskValue(console, 21);
  if (value && *value >= 0 && *value <= editor.upper_limit) settings.*editor.field = *value;
}

void EditCharacter(Console& console, MenuSettings& settings) {
  ShowPage(console, settings, Page(PageId::BackCharPage), kPromptRow, PageKind::kPrompt);
  console.MoveCursor(19, 43);
  const char fill = static_cast<char>(settings.BackGroundChar);
  console.PrintText(Concat({"\"", std::string_view(&fill, 1), "\" Character #"}));
  console.PrintNumber(settings.BackGroundChar);
  const std::optional<double> value = AskValue(console, 22);
  if (value && *value >= 0 && *value <= 255) {
    settings.BackGroundChar = static_cast<std::uint8_t>(RoundEven(*value));
  }
}

// The change is made before the key wait, so every key confirms it.
void FlipSwitch(Console& console, MenuSettings& settings, const Switch& flip) {
  ShowPage(console, settings, Page(flip.page), flip.page_row, PageKind::kPrompt);
  console.MoveCursor(flip.state_row, flip.state_column);
  double& field = settings.*flip.field;
  console.PrintLine(field != 0 ? "OFF" : "ON ");
  field = field != 0 ? 0 : 1;
  console.WaitKeyDiscard();
}

}  // namespace

bool RunSettingsEditor(int code, Console& console, MenuSettings& settings) {
  for (const NumberEditor& editor : kNumberEditors) {
    if (editor.code == code) return EditNumber(console, settings, editor), true;
  }
  for (const Switch& flip : kSwitches) {
    if (flip.code == code) return FlipSwitch(console, settings, flip), true;
  }
  if (code == 14) return EditCharacter(console, settings), true;
  return false;
}

}  // namespace vk
