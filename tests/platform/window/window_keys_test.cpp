#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "console/key_table.hpp"
#include "window_support.hpp"

namespace vk::test {
namespace {

// Where SDL puts each key of the PC keyboard, by the names of SDL's header.
const std::map<std::string_view, SDL_Scancode>& Scancodes() {
  static const std::map<std::string_view, SDL_Scancode> table = {
      {"Esc", SDL_SCANCODE_ESCAPE},
      {"1", SDL_SCANCODE_1},
      {"2", SDL_SCANCODE_2},
      {"3", SDL_SCANCODE_3},
      {"4", SDL_SCANCODE_4},
      {"5", SDL_SCANCODE_5},
      {"6", SDL_SCANCODE_6},
      {"7", SDL_SCANCODE_7},
      {"8", SDL_SCANCODE_8},
      {"9", SDL_SCANCODE_9},
      {"0", SDL_SCANCODE_0},
      {"-", SDL_SCANCODE_MINUS},
      {"=", SDL_SCANCODE_EQUALS},
      {"Backspace", SDL_SCANCODE_BACKSPACE},
      {"Tab", SDL_SCANCODE_TAB},
      {"Q", SDL_SCANCODE_Q},
      {"W", SDL_SCANCODE_W},
      {"E", SDL_SCANCODE_E},
      {"R", SDL_SCANCODE_R},
      {"T", SDL_SCANCODE_T},
      {"Y", SDL_SCANCODE_Y},
      {"U", SDL_SCANCODE_U},
      {"I", SDL_SCANCODE_I},
      {"O", SDL_SCANCODE_O},
      {"P", SDL_SCANCODE_P},
      {"[", SDL_SCANCODE_LEFTBRACKET},
      {"]", SDL_SCANCODE_RIGHTBRACKET},
      {"Enter", SDL_SCANCODE_RETURN},
      {"A", SDL_SCANCODE_A},
      {"S", SDL_SCANCODE_S},
      {"D", SDL_SCANCODE_D},
      {"F", SDL_SCANCODE_F},
      {"G", SDL_SCANCODE_G},
      {"H", SDL_SCANCODE_H},
      {"J", SDL_SCANCODE_J},
      {"K", SDL_SCANCODE_K},
      {"L", SDL_SCANCODE_L},
      {";", SDL_SCANCODE_SEMICOLON},
      {"'", SDL_SCANCODE_APOSTROPHE},
      {"`", SDL_SCANCODE_GRAVE},
      {"\\", SDL_SCANCODE_BACKSLASH},
      {"Z", SDL_SCANCODE_Z},
      {"X", SDL_SCANCODE_X},
      {"C", SDL_SCANCODE_C},
      {"V", SDL_SCANCODE_V},
      {"B", SDL_SCANCODE_B},
      {"N", SDL_SCANCODE_N},
      {"M", SDL_SCANCODE_M},
      {",", SDL_SCANCODE_COMMA},
      {".", SDL_SCANCODE_PERIOD},
      {"/", SDL_SCANCODE_SLASH},
      {"Space", SDL_SCANCODE_SPACE},
      {"F1", SDL_SCANCODE_F1},
      {"F2", SDL_SCANCODE_F2},
      {"F3", SDL_SCANCODE_F3},
      {"F4", SDL_SCANCODE_F4},
      {"F5", SDL_SCANCODE_F5},
      {"F6", SDL_SCANCODE_F6},
      {"F7", SDL_SCANCODE_F7},
      {"F8", SDL_SCANCODE_F8},
      {"F9", SDL_SCANCODE_F9},
      {"F10", SDL_SCANCODE_F10},
      {"Break", SDL_SCANCODE_PAUSE},
      {"Home", SDL_SCANCODE_HOME},
      {"Up", SDL_SCANCODE_UP},
      {"PgUp", SDL_SCANCODE_PAGEUP},
      {"Left", SDL_SCANCODE_LEFT},
      {"Right", SDL_SCANCODE_RIGHT},
      {"End", SDL_SCANCODE_END},
      {"Down", SDL_SCANCODE_DOWN},
      {"PgDn", SDL_SCANCODE_PAGEDOWN},
      {"Ins", SDL_SCANCODE_INSERT},
      {"Del", SDL_SCANCODE_DELETE},
      {"F11", SDL_SCANCODE_F11},
      {"F12", SDL_SCANCODE_F12},
      {"Keypad 7", SDL_SCANCODE_KP_7},
      {"Keypad 8", SDL_SCANCODE_KP_8},
      {"Keypad 9", SDL_SCANCODE_KP_9},
      {"Keypad -", SDL_SCANCODE_KP_MINUS},
      {"Keypad 4", SDL_SCANCODE_KP_4},
      {"Keypad 5", SDL_SCANCODE_KP_5},
      {"Keypad 6", SDL_SCANCODE_KP_6},
      {"Keypad +", SDL_SCANCODE_KP_PLUS},
      {"Keypad 1", SDL_SCANCODE_KP_1},
      {"Keypad 2", SDL_SCANCODE_KP_2},
      {"Keypad 3", SDL_SCANCODE_KP_3},
      {"Keypad 0", SDL_SCANCODE_KP_0},
      {"Keypad .", SDL_SCANCODE_KP_PERIOD},
      {"Keypad /", SDL_SCANCODE_KP_DIVIDE},
      {"Keypad *", SDL_SCANCODE_KP_MULTIPLY},
      {"Keypad Enter", SDL_SCANCODE_KP_ENTER},
  };
  return table;
}

std::uint16_t ModBits(KeyModifier modifier) {
  switch (modifier) {
    case KeyModifier::kShift:
      return KMOD_LSHIFT;
    case KeyModifier::kCtrl:
      return KMOD_LCTRL;
    case KeyModifier::kAlt:
      return KMOD_LALT;
    case KeyModifier::kNone:
      break;
  }
  return KMOD_NONE;
}

class WindowKeys : public ::testing::Test, protected OffscreenWindow {
 protected:
  // A press as a US keyboard on X11 reports it: the key down, and the text it
  // types when it types one (not with Ctrl or Alt).
  void Press(SDL_Scancode scancode, SDL_Keycode sym, std::uint16_t mod,
             std::string_view text = {}) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.scancode = scancode;
    down.key.keysym.sym = sym;
    down.key.keysym.mod = mod;
    Push(down);
    if (!text.empty()) Text(text);
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    Push(up);
  }
  void Text(std::string_view text) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    text.copy(typed.text.text, sizeof typed.text.text - 1);
    Push(typed);
  }
  void Push(SDL_Event event) { ASSERT_EQ(window->Sdl().PushEvent(&event), 1); }
  // Every key text waiting now.
  std::string Keys() {
    std::string all;
    for (std::string key = window->ReadKey(Duration::zero()); !key.empty();
         key = window->ReadKey(Duration::zero()))
      all += key + "|";
    return all;
  }
};

// The text a US layout types for a press the PC gives as a character.
std::string TypedText(const KeyCode& code, KeyModifier modifier) {
  const bool typing = modifier == KeyModifier::kNone || modifier == KeyModifier::kShift;
  if (!typing || !code.given || code.character < 32 || code.character == 127) return {};
  return std::string(1, static_cast<char>(code.character));
}

TEST_F(WindowKeys, EveryKeyOfTheTableWithEachModifierGivesItsKeyText) {
  for (const PcKey& key : PcKeys()) {
    const auto found = Scancodes().find(key.name);
    ASSERT_NE(found, Scancodes().end()) << key.name;
    const SDL_Scancode scancode = found->second;
    for (KeyModifier modifier : kKeyModifiers) {
      SCOPED_TRACE(testing::Message()
                   << key.name << " with modifier " << static_cast<int>(modifier));
      // Alt+Enter switches full screen instead; Alt with a keypad digit types a code.
      if (key.name == "Enter" && modifier == KeyModifier::kAlt) continue;
      const KeyCode& code = key.Code(modifier);
      const KeyCode& plain = key.Code(KeyModifier::kNone);
      const SDL_Keycode sym = !key.keypad && plain.character >= 32 && plain.character < 127
                                  ? static_cast<SDL_Keycode>(plain.character)
                                  : SDL_SCANCODE_TO_KEYCODE(scancode);
      Press(scancode, sym, ModBits(modifier), TypedText(code, modifier));
      EXPECT_EQ(Keys(), code.given ? code.Text() + "|" : "");
    }
  }
}

// Worked out from the PC's keyboard: scan codes the program tests, and keys a
// terminal cannot tell apart.
TEST_F(WindowKeys, ExtendedKeysAsThePcGivesThem) {
  struct Case {
    SDL_Scancode scancode;
    std::uint16_t mod;
    std::string expected;
  };
  const Case cases[] = {
      {SDL_SCANCODE_UP, KMOD_NONE, std::string("\0H", 2)},
      {SDL_SCANCODE_LEFT, KMOD_LCTRL, std::string("\0s", 2)},  // 115
      {SDL_SCANCODE_END, KMOD_RCTRL, std::string("\0u", 2)},   // 117
      {SDL_SCANCODE_F1, KMOD_NONE, std::string("\0;", 2)},     // 59
      {SDL_SCANCODE_F1, KMOD_LSHIFT, std::string("\0T", 2)},   // 84
      {SDL_SCANCODE_F11, KMOD_NONE, std::string("\0\x85", 2)},
      {SDL_SCANCODE_F12, KMOD_RALT, std::string("\0\x8C", 2)},   // 140
      {SDL_SCANCODE_KP_5, KMOD_NONE, std::string("\0L", 2)},     // 76, Num Lock off
      {SDL_SCANCODE_PAUSE, KMOD_LCTRL, std::string("\0\0", 2)},  // Ctrl+Break
      {SDL_SCANCODE_TAB, KMOD_LSHIFT, std::string("\0\x0F", 2)},
      {SDL_SCANCODE_A, KMOD_LALT | KMOD_LSHIFT, std::string("\0\x1E", 2)},
      {SDL_SCANCODE_C, KMOD_LCTRL | KMOD_LSHIFT, "\x03"},
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, "\x1B"},
      {SDL_SCANCODE_RETURN, KMOD_NONE, "\r"},
      {SDL_SCANCODE_BACKSPACE, KMOD_NONE, "\b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scancode " << c.scancode << " mod " << c.mod);
    Press(c.scancode, SDL_SCANCODE_TO_KEYCODE(c.scancode), c.mod);
    EXPECT_EQ(Keys(), c.expected + "|");
  }
}

TEST_F(WindowKeys, TextComesAsTheLayoutTypesItOnceAPress) {
  // A German layout: the key in the place of Y types z, and Ctrl on it is Ctrl+Z.
  Press(SDL_SCANCODE_Y, SDLK_z, KMOD_NONE, "z");
  Press(SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL);
  Press(SDL_SCANCODE_Y, SDLK_z, KMOD_LALT, "z");  // the text of an Alt press is not a key
  EXPECT_EQ(Keys(), std::string("z|\x1A|\0\x2C|", 7));
  // Characters outside ASCII in code page 437; Num Lock makes the keypad type.
  Press(SDL_SCANCODE_2, SDLK_2, KMOD_NONE, "\xC3\xA9");  // é is 130
  Press(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, "7");
  Press(SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM | KMOD_LSHIFT);
  EXPECT_EQ(Keys(), std::string("\x82|7|\0G|", 7));
}

TEST_F(WindowKeys, TheRightAltIsAltGrWhereTheLayoutTypesWithIt) {
  // German: AltGr+Q types @ and AltGr+7 types {.
  Press(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@");
  Press(SDL_SCANCODE_7, SDLK_7, KMOD_RALT, "{");
  // US: the right Alt is Alt, whether or not the letter comes as text too.
  Press(SDL_SCANCODE_A, SDLK_a, KMOD_RALT, "a");
  Press(SDL_SCANCODE_A, SDLK_a, KMOD_RALT);
  Press(SDL_SCANCODE_F1, SDLK_F1, KMOD_RALT);
  EXPECT_EQ(Keys(), std::string("@|{|\0\x1E|\0\x1E|\0h|", 13));
}

TEST_F(WindowKeys, AltWithKeypadDigitsTypesTheCodeWhenAltIsLetGo) {
  for (SDL_Scancode digit : {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_0})
    Press(digit, SDL_SCANCODE_TO_KEYCODE(digit), KMOD_LALT);
  EXPECT_EQ(Keys(), "");
  Press(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE);
  EXPECT_EQ(Keys(), "\x82|");  // 130
}

TEST_F(WindowKeys, AltEnterSwitchesFullScreenAndIsNoKey) {
  window->Present(Screen{});
  Press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  EXPECT_EQ(Keys(), "");
  EXPECT_NE(window->Sdl().GetWindowFlags(window->Handle()) & SDL_WINDOW_FULLSCREEN, 0u);
  Press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT);
  EXPECT_EQ(Keys(), "");
  EXPECT_EQ(window->Sdl().GetWindowFlags(window->Handle()) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(WindowKeys, LooksSoonAfterAnEmptyOneDoNotAskTheDisplay) {
  using std::chrono::milliseconds;
  Reopen(milliseconds(1));  // and the look that takes the focus finds nothing
  Press(SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a");
  EXPECT_EQ(window->ReadKey(Duration::zero()), "") << "within the interval";
  now += milliseconds(2);
  EXPECT_EQ(window->ReadKey(Duration::zero()), "a") << "the interval is over";
  EXPECT_EQ(window->ReadKey(Duration::zero()), "") << "the press's text and release";
  Press(SDL_SCANCODE_B, SDLK_b, KMOD_NONE, "b");
  EXPECT_EQ(window->ReadKey(Duration::zero()), "");
  EXPECT_EQ(window->ReadKey(milliseconds(5)), "b") << "a wait asks at once";
  Press(SDL_SCANCODE_C, SDLK_c, KMOD_NONE, "c");
  EXPECT_EQ(window->ReadKey(Duration::zero()), "c") << "and so does the look after the wait";
}

TEST_F(WindowKeys, ClosingTheWindowEndsTheWait) {
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  Push(close);
  EXPECT_THROW(window->ReadKey(kForever), WindowClosed);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_THROW(window->ReadKey(Duration::zero()), WindowClosed);
}

}  // namespace
}  // namespace vk::test
