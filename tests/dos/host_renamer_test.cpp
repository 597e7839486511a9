// Menu " E " item 3 (Rename Directory, code 43) on the host's renamer: a
// name that is there, a file or an empty directory, is never replaced.

#include "platform/dos/host_renamer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "actions/action_harness.hpp"
#include "console/failure.hpp"
#include "support/scratch_directory.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;

class HostRenamerTest : public test::InScratchDirectory {
 protected:
  // Runs item 43 with the two answers; the failure line it raises, or "".
  std::string Rename(const std::string& from, const std::string& to) {
    test::ActionHarness h;
    h.keys.Line(from).Line(to);
    try {
      test::RunItem(43, h.console, h.interpreter, renamer_);
    } catch (const ActionFailure& failure) {
      return failure.what();
    }
    return "";
  }

  HostRenamer renamer_;
};

TEST_F(HostRenamerTest, MovesAFileOrADirectory) {
  Write("OLD.TXT", "kept");
  fs::create_directory("OLDDIR");
  Write("OLDDIR/IN.TXT", "inside");
  EXPECT_EQ(Rename("OLD.TXT", "NEW.TXT"), "");
  EXPECT_EQ(Rename("OLDDIR", "NEWDIR"), "");
  EXPECT_EQ(Read("NEW.TXT"), "kept");
  EXPECT_EQ(Read("NEWDIR/IN.TXT"), "inside");
  EXPECT_FALSE(fs::exists("OLD.TXT"));
  EXPECT_FALSE(fs::exists("OLDDIR"));
}

// The host's plain rename replaces a file, or an empty directory with a
// directory; this one leaves both names as they were.
TEST_F(HostRenamerTest, ANameThatIsThereIsLeftUntouched) {
  Write("A.TXT", "a");
  Write("B.TXT", "b");
  fs::create_directory("FULL");
  Write("FULL/IN.TXT", "inside");
  fs::create_directory("EMPTY");
  struct Case {
    std::string from, to, failure;
  };
  const Case cases[] = {
      {"A.TXT", "B.TXT", "Rename A.TXT to B.TXT failed: File exists"},
      {"FULL", "EMPTY", "Rename FULL to EMPTY failed: File exists"},
      {"A.TXT", "EMPTY", "Rename A.TXT to EMPTY failed: File exists"},
      {"MISSING", "C.TXT", "Rename MISSING to C.TXT failed: No such file or directory"},
      {"A.TXT", "NODIR/C.TXT", "Rename A.TXT to NODIR/C.TXT failed: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    EXPECT_EQ(Rename(c.from, c.to), c.failure);
    EXPECT_EQ(Read("A.TXT"), "a");
    EXPECT_EQ(Read("B.TXT"), "b");
    EXPECT_EQ(Read("FULL/IN.TXT"), "inside");
    EXPECT_TRUE(fs::is_directory("EMPTY"));
    EXPECT_TRUE(fs::is_empty("EMPTY"));
    EXPECT_FALSE(fs::exists("C.TXT"));
  }
}

}  // namespace
}  // namespace vk
