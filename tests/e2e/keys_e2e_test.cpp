// Keys through a real terminal: whatever bytes arrive, the program reads the
// keys in them and nothing else, in order, and stays up; the signal keys are
// keys; keys typed before a command runs stay the program's.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";
constexpr std::string_view kValueLabel = "THIS IS THE ASCII VALUE: ";

std::string FakeComspec() {
  return (std::filesystem::path(__FILE__).parent_path() / "fake_comspec.sh").string();
}

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

void AtTheMenu(Program& program) {
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
}

// The key inspector's second page (menu " D " item 8, then any key).
void AtTheInspector(Program& program) {
  ASSERT_NO_FATAL_FAILURE(AtTheMenu(program));
  program.Type("d8");
  ASSERT_TRUE(program.WaitForText("Hit any key for keyboard input"))
      << program.Screen().ScreenText();
  program.Type(" ");
  ASSERT_TRUE(program.WaitForText("KEYBOARD   IDENTIFICATION")) << program.Screen().ScreenText();
}

// Row 15 once the inspector shows `value` for the last key.
bool ShowsValue(Program& program, int value) {
  const std::string row = std::string(kValueLabel) + " " + std::to_string(value) + " ";
  return program.WaitForRowText(15, row);
}

// Row 17 reads `line` and nothing more: past it the menu's fill or a blank.
bool PromptReads(Program& program, std::string_view line) {
  const int end = static_cast<int>(line.size());
  return program.WaitUntil([&](const VirtualTerminal& screen) {
    const std::string after = screen.RowText(17, end + 1, end + 1);
    return screen.RowText(17, 1, end) == line && (after == " " || after == "░");
  });
}

bool StillRunning(Program& program) {
  return !program.WaitForExit(0ms).has_value();
}

// Inputs that once crashed the program (a number past 64 bits, numbers joined
// by ':', seventeen parameters, a device control string) or showed a key from
// stray memory (a private marker before a cursor key's final): each makes no
// key, and the inspector still shows the key before it.
TEST(KeysE2eTest, MalformedSequencesMakeNoKeyAndTheProgramStaysUp) {
  Program program;
  ASSERT_NO_FATAL_FAILURE(AtTheInspector(program));
  const std::vector<std::string> inputs = {
      "\x1b[18446744073709000000u",
      "\x1b[569896673:634:260475103u",
      "\x1b[=A",
      "\x1b[?B",
      "\x1b[" + std::string(16, ';') + "5A",
      "\x1bP1$r0m\x1b\\",
      "\x1bP" + std::string(3000, 'q') + "\x1b\\",
      "\x1b[ R",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(testing::PrintToString(input.substr(0, 40)));
    program.Type("A");
    ASSERT_TRUE(ShowsValue(program, 65)) << program.Screen().RowText(15);
    program.Type(input);
    program.Settle(150ms);
    ASSERT_TRUE(StillRunning(program)) << "the program ended";
    EXPECT_EQ(program.Screen().RowText(15, 25, 53), std::string(kValueLabel) + " 65 ")
        << "a key came of it";
  }
  // A long run of ESC is Alt+Esc in pairs, and the key after it is itself.
  program.Type(Repeat("\x1b", 300) + "z");
  EXPECT_TRUE(ShowsValue(program, 122));
  EXPECT_TRUE(StillRunning(program));
}

// Ctrl+Z and Ctrl+\ are keys, as on the PC: neither stops nor ends the program.
TEST(KeysE2eTest, CtrlZAndCtrlBackslashAreKeysOfTheInspector) {
  Program program;
  ASSERT_NO_FATAL_FAILURE(AtTheInspector(program));
  program.Type("\x1a");
  EXPECT_TRUE(ShowsValue(program, 26)) << program.Screen().ScreenText();
  program.Type("\x1c");
  EXPECT_TRUE(ShowsValue(program, 28)) << program.Screen().ScreenText();
  program.Type("\x03");
  EXPECT_TRUE(ShowsValue(program, 3)) << program.Screen().ScreenText();
  ASSERT_TRUE(StillRunning(program));
  program.Type(std::string(keys::kEsc));
  ASSERT_NO_FATAL_FAILURE(AtTheMenu(program));
  program.Type(std::string(keys::kEsc));
  const auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
}

// A lone Esc at a prompt, a pause, then more typing: the typing is read as
// typed (it once came out "[1ybc").
TEST(KeysE2eTest, TypingAfterALoneEscAtAPromptIsReadAsTyped) {
  Program program;
  ASSERT_NO_FATAL_FAILURE(AtTheMenu(program));
  program.Type("e1");
  ASSERT_TRUE(program.WaitForRowText(17, "Enter Directory Name:"));
  program.Type("x");
  ASSERT_TRUE(program.WaitForRowText(17, "Enter Directory Name:x"));
  program.Type(std::string(keys::kEsc));
  program.Settle(150ms);
  program.Type("[1 abc");
  EXPECT_TRUE(PromptReads(program, "Enter Directory Name:[1 abc")) << program.Screen().RowText(17);
}

// A paste arrives as typed characters: what looks like a key sequence in it
// is text, and a line end is Enter.
TEST(KeysE2eTest, PastedTextIsTypedAtAPrompt) {
  Program program;
  ASSERT_NO_FATAL_FAILURE(AtTheMenu(program));
  EXPECT_NE(program.Output().find("\x1b[?2004h"), std::string::npos) << "bracketed paste is on";
  program.Type("e1");
  ASSERT_TRUE(program.WaitForRowText(17, "Enter Directory Name:"));
  program.Type(
      "\x1b[200~a\x1b[Bb\x1b\x1b"
      "c\x1b[201~");
  EXPECT_TRUE(PromptReads(program, "Enter Directory Name:a[Bbc")) << program.Screen().RowText(17);
}

// Keys held down while the program was busy come in whole, however they are
// read: 100 Down keys leave the slide controls standing (once the screen
// closed and menu " B " opened, "[B" read as Esc, '[' and 'B'), and 600 Right
// keys at the menu go round the bar 25 times, back to menu " A ".
TEST(KeysE2eTest, BacklogOfArrowKeysIsReadWhole) {
  Program program;
  ASSERT_NO_FATAL_FAILURE(AtTheMenu(program));
  program.Type("d3");
  ASSERT_TRUE(program.WaitForText("S  L  I  D  I  N  G")) << program.Screen().ScreenText();
  program.Settle();
  program.Type(Repeat(keys::kDown, 100));
  program.Settle(300ms, 5000ms);
  EXPECT_TRUE(program.Screen().Contains("S  L  I  D  I  N  G")) << program.Screen().ScreenText();
  ASSERT_TRUE(StillRunning(program));
  program.Type(std::string(keys::kEsc));
  ASSERT_NO_FATAL_FAILURE(AtTheMenu(program));
  program.Type(Repeat(keys::kRight, 600));
  program.Settle(300ms, 10000ms);
  ASSERT_TRUE(StillRunning(program)) << program.Screen().ScreenText();
  EXPECT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
}

// A key typed while an action pauses just before its Run stays the
// program's: the command never sees it, and the Key pause after the command
// takes it, so the menu comes back without another key.
TEST(KeysE2eTest, KeyTypedAheadOfACommandStaysForTheProgram) {
  Program program(LaunchOptions().Environment("COMSPEC", FakeComspec()));
  ASSERT_NO_FATAL_FAILURE(AtTheMenu(program));
  program.Type("r6");  // menu " R " item 6: drive, path, file name, then the command
  ASSERT_TRUE(program.WaitForRowText(17, "Enter Drive Letter, May Be Blank, (A:):"))
      << program.Screen().ScreenText();
  program.Type("\r\r");
  ASSERT_TRUE(program.WaitForRowText(19, "Enter File Name (Test.txt):"));
  program.Type("t.zip\rz");
  ASSERT_NO_FATAL_FAILURE(AtTheMenu(program));
  EXPECT_NE(program.Output().find("[pkzip -vt t.zip]"), std::string::npos) << "the command ran";
  ASSERT_TRUE(StillRunning(program));
}

}  // namespace
}  // namespace vk::e2e
