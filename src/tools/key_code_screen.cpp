// The character table of codes 33 to 254, then a page that names every key
// pressed and shows its code, until Esc.

#include <array>
#include <string>

#include "console/console.hpp"
#include "tools/screen_kit.hpp"
#include "tools/tools.hpp"

namespace vk {
namespace {

struct KeyName {
  std::string key;
  const char* name;
};

const std::array<KeyName, 27> kKeyNames = {{
    {std::string{kEsc}, " ESC"},
    {ExtendedKey(scan::kUp), " UP"},
    {ExtendedKey(scan::kRight), " RIGHT"},
    {ExtendedKey(scan::kDown), " DOWN"},
    {ExtendedKey(scan::kLeft), " LEFT"},
    {ExtendedKey(scan::kPgUp), " PAGE UP"},
    {ExtendedKey(scan::kPgDn), " PAGE DOWN"},
    {ExtendedKey(scan::kHome), " HOME"},
    {ExtendedKey(scan::kEnd), " END"},
    {ExtendedKey(scan::kIns), " INSERT"},
    {ExtendedKey(scan::kDel), " DELETE"},
    {ExtendedKey(scan::kF1), "F-1"},
    {ExtendedKey(scan::kF1 + 1), "F-2"},
    {ExtendedKey(scan::kF1 + 2), "F-3"},
    {ExtendedKey(scan::kF1 + 3), "F-4"},
    {ExtendedKey(scan::kF1 + 4), "F-5"},
    {ExtendedKey(scan::kF1 + 5), "F-6"},
    {ExtendedKey(scan::kF1 + 6), "F-7"},
    {ExtendedKey(scan::kF1 + 7), "F-8"},
    {ExtendedKey(scan::kF1 + 8), "F-9"},
    {ExtendedKey(scan::kF10), "F-10"},
    {ExtendedKey(scan::kF11), "F-11"},
    {ExtendedKey(scan::kF12), "F-12"},
    {std::string{kTab}, "TAB"},
    {std::string{kEnter}, "ENTER"},
    {" ", "SPACE BAR"},
    {std::string{kBackspace}, "BACKSPACE"},
}};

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
  for (const auto& entry : kKeyNames) {
    if (entry.key == key) return entry.name;
  }
  return {};
}

int ValueOf(const std::string& key) {
  return static_cast<unsigned char>(key[0]);
}

void CharacterTable(Console& console) {
  console.ClearScreen();
  console.SetColours(7, 1);
  console.MoveCursor(1, 20);
  console.PrintLine("The extended ASCII keyboard charator codes:");
  for (int code = 33; code <= 254; ++code) {
    console.PrintNumber(code);
    console.PrintText("=");
    console.PrintText(std::string(1, static_cast<char>(code)));
    console.PrintText(" ");
  }
  console.MoveCursor(23, 40);
  console.PrintLine("    Hit any key for keyboard input");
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
  console.MoveCursor(5, 65);
  console.PrintText(std::string(14, ' '));
  console.MoveCursor(5, 8);
  console.PrintLine("THIS IS THE ASCII CHARATOR, UNLESS LISTED BELOW UNDER NON-ASCII:" +
                    ShownCharacters(key));
  console.MoveCursor(10, 51);
  console.PrintLine(std::string(13, ' '));
  console.MoveCursor(10, 25);
  console.PrintText("THIS IS THE NON ASCII KEY: " + NameOf(key));
  console.MoveCursor(15, 25);
  console.PrintText("THIS IS THE ASCII VALUE: " +
                    tools::PadTo(Console::NumberText(ValueOf(key)), kValueWidth));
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
