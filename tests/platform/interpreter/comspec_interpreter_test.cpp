// The interpreter named by COMSPEC, for real: a small script stands in for it.

#include "platform/interpreter/comspec_interpreter.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "console/failure.hpp"
#include "support/fakes.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::RowText;

// Trailing blanks of a row text dropped.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class ComspecInterpreterTest : public ::testing::Test, protected test::ConsoleFixture {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("COMSPEC")) saved_comspec_ = old;
    setenv("COMSPEC", VK_FAKE_COMSPEC, 1);
    saved_dir_ = fs::current_path();
    dir_ =
        fs::temp_directory_path() / ("vk-comspec-" + std::to_string(std::random_device{}()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(saved_dir_);
    fs::remove_all(dir_);
    if (saved_comspec_) {
      setenv("COMSPEC", saved_comspec_->c_str(), 1);
    } else {
      unsetenv("COMSPEC");
    }
  }
  const Screen& screen() { return console.GetScreen(); }
  std::string Row(int row) { return Trimmed(RowText(screen(), row)); }

  ComspecInterpreter interpreter;
  std::optional<std::string> saved_comspec_;
  fs::path saved_dir_;
  fs::path dir_;
};

TEST_F(ComspecInterpreterTest, LineReachesTheInterpreterAsOneWholeArgument) {
  const std::string lines[] = {
      "ver",
      "dir  /w  ",                 // doubled and trailing blanks
      "a;b && echo x | more > f",  // nothing a shell would act on is acted on
      "echo $HOME `id` \"q\" 'r' \\",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    console.ClearScreen();
    console.MoveCursor(5, 1);
    interpreter.Run(line, console);
    EXPECT_EQ(Row(5), "argc=2");
    EXPECT_EQ(RowText(screen(), 6, 1, static_cast<int>(line.size()) + 2), "[" + line + "]");
    EXPECT_EQ(console.CursorRow(), 7) << "the cursor stays where the interpreter left it";
    EXPECT_EQ(console.CursorColumn(), 1);
  }
  EXPECT_FALSE(fs::exists("f"));
}

TEST_F(ComspecInterpreterTest, OutputStartsAtTheCursorAndScrollsWhatStandsAbove) {
  console.MoveCursor(19, 1);
  console.PrintText("PROMPT LINE");
  console.MoveCursor(20, 1);
  interpreter.Run("lines 5", console);
  // Seven lines from row 20 scroll the screen up twice.
  EXPECT_EQ(Row(17), "PROMPT LINE");
  EXPECT_EQ(Row(18), "argc=2");
  EXPECT_EQ(Row(19), "[lines 5]");
  EXPECT_EQ(Row(24), "line 5");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(console.CursorRow(), 25);
}

TEST_F(ComspecInterpreterTest, ColoursOfTheOutputAreKeptAndTheActionsColoursComeBack) {
  console.SetColours(14, 1);
  console.ClearScreen();
  interpreter.Run("colour", console);
  EXPECT_EQ(RowText(screen(), 3, 1, 9), "RED plain");
  EXPECT_EQ(test::ForegroundAt(screen(), 3, 1), 4);  // red
  EXPECT_EQ(test::BackgroundAt(screen(), 3, 1), 1);  // blue
  EXPECT_EQ(test::ForegroundAt(screen(), 3, 5), 14) << "default colour: the action's";
  EXPECT_EQ(test::BackgroundAt(screen(), 3, 5), 1);
  EXPECT_EQ(console.Foreground(), 14);
  EXPECT_EQ(console.Background(), 1);
}

TEST_F(ComspecInterpreterTest, CodePage437CharactersGoOverAndComeBack) {
  console.ClearScreen();
  interpreter.Run(
      "\x81"
      "ber \xC9\xCD\xBB",
      console);  // üBER ╔═╗
  EXPECT_EQ(screen().At(2, 2).code, 0x81);
  EXPECT_EQ(screen().At(2, 7).code, 0xC9);
  EXPECT_EQ(screen().At(2, 9).code, 0xBB);
}

TEST_F(ComspecInterpreterTest, TerminalIsTheSizeOfTheConsole) {
  for (int width : {80, 40}) {
    SCOPED_TRACE(width);
    console.SetTextWidth(width);
    console.ClearScreen();
    interpreter.Run("size", console);
    EXPECT_EQ(Row(3), "25 " + std::to_string(width));
  }
}

TEST_F(ComspecInterpreterTest, EmptyLineStartsItInteractiveWithTheKeysForwarded) {
  keys.After(1.0).Line("echo hi").Line("exit");
  console.ClearScreen();
  interpreter.Run("", console);
  const std::string shown = test::ScreenText(screen());
  EXPECT_NE(shown.find("FAKE> "), std::string::npos) << shown;
  EXPECT_NE(shown.find("ran [echo hi]"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("argc="), std::string::npos) << shown;
  EXPECT_TRUE(keys.Empty());
}

// Types its keys only once the stand-in's output stream is well under way.
// A wait for a key sleeps a little of real time and lets `clock` run on.
class KeysOnceStreaming : public KeySource {
 public:
  KeysOnceStreaming(test::FakeClock& clock, std::string keys)
      : clock_(clock), keys_(std::move(keys)) {}
  std::string ReadKey(Duration timeout) override {
    if (!keys_.empty() && fs::exists("flood.started")) {
      std::string key(1, keys_.front());
      keys_.erase(0, 1);
      return key;
    }
    std::this_thread::sleep_for(std::min<Duration>(timeout, std::chrono::milliseconds(1)));
    clock_.Advance(timeout);
    return {};
  }

 private:
  test::FakeClock& clock_;
  std::string keys_;
};

TEST_F(ComspecInterpreterTest, KeysReachTheCommandWhileItsOutputStreams) {
  setenv("COMSPEC", (fs::path(__FILE__).parent_path() / "flood_comspec.sh").c_str(), 1);
  KeysOnceStreaming streaming_keys(clock, "q\r");
  Console streaming_console(streaming_keys, display, clock);
  interpreter.Run("stream", streaming_console);
  const std::string shown = test::ScreenText(streaming_console.GetScreen());
  EXPECT_NE(shown.find("[q] output running"), std::string::npos) << shown;
}

// The run waits for nothing but the child's output, its end and keys; a
// child that stops is seen in that wait too, and continued.
TEST_F(ComspecInterpreterTest, ChildThatStopsIsContinuedAndItsRunEnds) {
  console.ClearScreen();
  interpreter.Run("stop", console);
  EXPECT_EQ(Row(3), "continued");
}

TEST_F(ComspecInterpreterTest, DirectoryChangeStaysCurrentForTheProgramAndTheNextRun) {
  interpreter.Run("cd sub", console);
  EXPECT_EQ(fs::current_path(), fs::canonical(dir_ / "sub"));
  console.ClearScreen();
  interpreter.Run("pwd", console);
  // A long directory name goes on in row 4.
  EXPECT_EQ(Trimmed(RowText(screen(), 3) + RowText(screen(), 4)),
            fs::canonical(dir_ / "sub").string());
}

// A COMSPEC relative to where the program started names the same interpreter
// after a command has changed the directory.
TEST_F(ComspecInterpreterTest, RelativeComspecStillStartsAfterADirectoryChange) {
  fs::copy_file(VK_FAKE_COMSPEC, dir_ / "shell.sh");
  setenv("COMSPEC", "./shell.sh", 1);
  ComspecInterpreter started_here;  // made where the program starts: in dir_
  started_here.Run("cd sub", console);
  ASSERT_EQ(fs::current_path(), fs::canonical(dir_ / "sub"));
  console.ClearScreen();
  EXPECT_NO_THROW(started_here.Run("ver", console));
  EXPECT_EQ(Row(2), "[ver]");
}

// The command runner alone refuses lines over 124 characters; what reaches
// the interpreter is handed over whole, as one argument after /C.
TEST_F(ComspecInterpreterTest, ALongLineIsHandedOverWholeAsOneArgument) {
  for (std::size_t length : {124, 125}) {
    SCOPED_TRACE(length);
    console.ClearScreen();
    interpreter.Run(std::string(length, 'x'), console);
    EXPECT_EQ(Row(1), "argc=2");
    EXPECT_EQ(RowText(screen(), 2, 1, 5), "[xxxx");
  }
}

TEST_F(ComspecInterpreterTest, MissingOrUnstartableInterpreterFails) {
  const std::optional<std::string> comspecs[] = {std::nullopt, "", "/nonexistent/command.com",
                                                 "/etc/hostname"};
  for (const auto& comspec : comspecs) {
    SCOPED_TRACE(comspec.value_or("(unset)"));
    if (comspec) {
      setenv("COMSPEC", comspec->c_str(), 1);
    } else {
      unsetenv("COMSPEC");
    }
    EXPECT_THROW(interpreter.Run("ver", console), ActionFailure);
  }
}

}  // namespace
}  // namespace vk
