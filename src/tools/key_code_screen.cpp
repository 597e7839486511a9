// The character table of codes 33 to 254, then a page that names every key
// pressed and shows its code, until Esc.

#include <array>
#include <string>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "console/key_table.hpp"
#include "tools/screen_kit.hpp"
#include "tools/tools.hpp"

namespace vk {
namespace {

// The names the inspector shows, by the key of the key table, for the key
// pressed alone; any other press has no name.
struct KeyName {
  PcKeyId key;
  const char* name;
};

constexpr KeyName kKeyNames[] = {
    {PcKeyId::kEsc, " ESC"},
    {PcKeyId::kUp, " UP"},
    {PcKeyId::kRight, " RIGHT"},
    {PcKeyId::kDown, " DOWN"},
    {PcKeyId::kLeft, " LEFT"},
    {PcKeyId::kPgUp, " PAGE UP"},
    {PcKeyId::kPgDn, " PAGE DOWN"},
    {PcKeyId::kHome, " HOME"},
    {PcKeyId::kEnd, " END"},
    {PcKeyId::kIns, " INSERT"},
    {PcKeyId::kDel, " DELETE"},
    {PcKeyId::kF1, "F-1"},
    {PcKeyId::kF2, "F-2"},
    {PcKeyId::kF3, "F-3"},
    {PcKeyId::kF4, "F-4"},
    {PcKeyId::kF5, "F-5"},
    {PcKeyId::kF6, "F-6"},
    {PcKeyId::kF7, "F-7"},
    {PcKeyId::kF8, "F-8"},
    {PcKeyId::kF9, "F-9"},
    {PcKeyId::kF10, "F-10"},
    {PcKeyId::kF11, "F-11"},
    {PcKeyId::kF12, "F-12"},
    {PcKeyId::kTab, "TAB"},
    {PcKeyId::kEnter, "ENTER"},
    {PcKeyId::kSpace, "SPACE BAR"},
    {PcKeyId::kBackspace, "BACKSPACE"},
};

// Printed from row 18, column 5; each line ends, so the rest start in column 1.
constexpr std::array<const char*, 5> kRemarks = {
    "Velkarion keyboard identification, part of the Disk And File System.",
    "Ctrl and Alt combinations are shown when both keys are held down together.",
    "An extended key arrives as a zero character followed by the letter listed.",
    "THIS PROGRAM WILL RESPOND TO ANY KEY OR COMBINATION USING <CTRL> AND <ALT> KEYS",
    "Press <ESC> to return to the main menu.",
};

constexpr std::size_t kValueWidth = 5;  // " 255 ": a shorter value wipes a longer one

std::string NameOf(const std::string& key) {
  const KeyPress press = FindKeyPress(key);
  if (!press || press.modifier != KeyModifier::kNone) return {};
  for (const KeyName& entry : kKeyNames) {
    if (entry.key == press.key->id) return entry.name;
  }
  return {};
}

int ValueOf(const std::string& key) {
  return static_cast<unsigned char>(key[0]);
}

void CharacterTable(Console& console) {
  console.ClearScreen();
  console.SetColours(7, 1);
  draw::PrintLineAt(console, 1, 20, "The extended ASCII keyboard charator codes:");
  for (int code = 33; code <= 254; ++code) {
    console.PrintNumber(code);
    console.PrintText("=");
    console.PrintText(std::string(1, static_cast<char>(code)));
    console.PrintText(" ");
  }
  draw::PrintLineAt(console, 23, 40, "    Hit any key for keyboard input");
  console.WaitKeyDiscard();
}

// The key's characters as they go to the screen. Control codes act as the
// console's controls (Enter ends the line, the cursor moves are harmless), but
// the form feed of Ctrl+L would clear the whole page, so it is left out.
std::string ShownCharacters(const std::string& key) {
  constexpr char kFormFeed = '\x0c';
  std::string shown = key;
  std::erase(shown, kFormFeed);
  return shown;
}

void ShowKey(Console& console, const std::string& key) {
  draw::PrintAt(console, 5, 65, std::string(14, ' '));
  draw::PrintLineAt(
      console, 5, 8,
      "THIS IS THE ASCII CHARATOR, UNLESS LISTED BELOW UNDER NON-ASCII:" + ShownCharacters(key));
  draw::PrintLineAt(console, 10, 51, std::string(13, ' '));
  draw::PrintAt(console, 10, 25, "THIS IS THE NON ASCII KEY: " + NameOf(key));
  draw::PrintAt(
      console, 15, 25,
      "THIS IS THE ASCII VALUE: " + tools::PadTo(Console::NumberText(ValueOf(key)), kValueWidth));
  console.MoveCursor(18, 5);
  for (const char* remark : kRemarks) console.PrintLine(remark);
}

}  // namespace

void KeyCodeScreen(Console& console) {
  CharacterTable(console);
  console.ClearScreen();
  console.PrintLine(
      "  KEYBOARD   IDENTIFICATION   CODES   AND   ROUTINE   TRAPPING   VERSION   1.0");
  for (;;) {
    const std::string key = tools::NextKey(console);
    ShowKey(console, key);
    if (key == std::string{kEsc}) return;
  }
}

}  // namespace vk
