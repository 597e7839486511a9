// Rename (code 43) and Make File (code 45) work on the host file system,
// relative to the current directory, without the command interpreter. The
// renames go to a recording renamer here; tests/dos has the host's.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "action_harness.hpp"
#include "console/failure.hpp"
#include "support/scratch_directory.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;

class DirectOperationsTest : public test::InScratchDirectory {
 protected:
  // Runs `code` with the answers, then checks it used no interpreter, showed
  // nothing but its prompts and returned at once.
  void RunQuietly(int code, const std::vector<std::string>& answers) {
    for (const std::string& answer : answers) h_.keys.Line(answer);
    h_.keys.After(100).Press("k");
    h_.Run(code);
    EXPECT_TRUE(h_.interpreter.lines.empty());
    EXPECT_EQ(h_.keys.Remaining(), 1U);
    for (int row = 1; row <= kRows; ++row) {
      if (row == 17 || row == 18) continue;
      EXPECT_EQ(test::RowText(h_.screen(), row), test::RowText(h_.menu_picture, row)) << row;
    }
  }

  test::ActionHarness h_;
};

// The rename is the renamer's one call, with the answers as host names: no
// look of its own before it, which a name made meanwhile would slip past.
TEST_F(DirectOperationsTest, RenameIsOneCallOfTheRenamerAndShowsNothing) {
  RunQuietly(43, {"OLD.TXT",
                  "\x81"
                  "ber.txt"});  // ü in code page 437
  EXPECT_EQ(test::RowText(h_.screen(), 17, 1, 38), "Enter Directory Name to Change:OLD.TXT");
  EXPECT_EQ(test::RowText(h_.screen(), 18, 1, 33), "Enter New Directory Name:\u00FCber.txt");
  const std::vector<test::RecordingRenamer::Asked> asked = {{"OLD.TXT",
                                                             "\xC3\xBC"
                                                             "ber.txt"}};
  EXPECT_EQ(h_.renamer.renames, asked);
}

TEST_F(DirectOperationsTest, RefusedRenameSaysWhyOnOneLine) {
  struct Case {
    std::string from, to;
    std::errc answer;
    std::string failure;
    std::size_t calls;
  };
  const Case cases[] = {
      {"A.TXT", "B.TXT", std::errc::file_exists, "Rename A.TXT to B.TXT failed: File exists", 1},
      {"MISSING", "C.TXT", std::errc::no_such_file_or_directory,
       "Rename MISSING to C.TXT failed: No such file or directory", 1},
      {"D", "E:X", std::errc::cross_device_link,
       "Rename D to E:X failed: Invalid cross-device link", 1},
      // An empty answer names nothing: the host is not asked.
      {"", "C.TXT", {}, "Rename  to C.TXT failed: No such file or directory", 0},
      {"A.TXT", "", {}, "Rename A.TXT to  failed: No such file or directory", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    test::ActionHarness h;
    h.renamer.answer = std::make_error_code(c.answer);
    h.keys.Line(c.from).Line(c.to);
    try {
      h.Run(43);
      ADD_FAILURE() << "no failure";
    } catch (const ActionFailure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.failure);
    }
    EXPECT_EQ(h.renamer.renames.size(), c.calls);
  }
}

TEST_F(DirectOperationsTest, MakeFileCreatesOrEmptiesAFile) {
  Write("FULL.TXT", "some content");
  for (const char* name : {"NEW.TXT", "FULL.TXT"}) {
    SCOPED_TRACE(name);
    test::ActionHarness h;
    h.keys.Line(name).After(100).Press("k");
    h.Run(45);
    EXPECT_TRUE(fs::is_regular_file(name));
    EXPECT_EQ(fs::file_size(name), 0U);
    EXPECT_TRUE(h.interpreter.lines.empty());
    EXPECT_EQ(h.keys.Remaining(), 1U);
  }
}

TEST_F(DirectOperationsTest, MakeFileNamesAreCodePage437Answers) {
  RunQuietly(45, {"\x81"
                  "ber.txt"});  // ü in code page 437
  EXPECT_TRUE(
      fs::exists(fs::u8path("\xC3\xBC"
                            "ber.txt")));
}

TEST_F(DirectOperationsTest, MakeFileThatCannotBeCreatedFails) {
  fs::create_directory("ADIR");
  for (const char* name : {"", "ADIR", "NODIR/X.TXT"}) {
    SCOPED_TRACE(name);
    test::ActionHarness h;
    h.keys.Line(name);
    EXPECT_THROW(h.Run(45), ActionFailure);
  }
  EXPECT_TRUE(fs::is_directory("ADIR"));
  EXPECT_FALSE(fs::exists("NODIR"));
}

// The failure is shown on one row: long names are cut short so that the
// reason still fits.
TEST_F(DirectOperationsTest, FailureWithLongNamesStillSaysWhy) {
  const std::string long_name(150, 'q');
  struct Case {
    int code;
    std::vector<std::string> answers;
    std::string reason;
  };
  const Case cases[] = {
      {43, {long_name, long_name + "2"}, "No such file or directory"},
      {45, {long_name + "/" + long_name}, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    test::ActionHarness h;
    h.renamer.answer = std::make_error_code(std::errc::no_such_file_or_directory);
    for (const std::string& answer : c.answers) h.keys.Line(answer);
    try {
      h.Run(c.code);
      ADD_FAILURE() << "no failure";
    } catch (const ActionFailure& failure) {
      const std::string message = failure.what();
      EXPECT_LE(message.size(), 78U) << message;
      EXPECT_TRUE(message.ends_with(c.reason)) << message;
      EXPECT_NE(message.find("qqqq"), std::string::npos) << "the names are still recognisable";
    }
  }
}

// Opening a named pipe for writing waits for a reader, for ever when there is
// none; a name that is there but is no plain file is refused without opening it.
TEST_F(DirectOperationsTest, MakeFileOnANamedPipeIsRefusedAndDoesNotWait) {
  ASSERT_EQ(mkfifo("PIPE", 0600), 0);
  // A reader that never reads keeps this test from hanging where the pipe is
  // opened after all.
  const int reader = open("PIPE", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  test::ActionHarness h;
  h.keys.Line("PIPE");
  EXPECT_THROW(h.Run(45), ActionFailure);
  close(reader);
  EXPECT_TRUE(fs::is_fifo("PIPE"));
}

}  // namespace
}  // namespace vk
