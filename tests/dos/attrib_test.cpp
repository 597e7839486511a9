// ATTRIB: attributes shown, set and cleared, R in the write permission and
// A, S and H in user.DOSATTRIB as Samba keeps them, and what DIR and DEL make
// of them afterwards.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "dos/dos_attributes.hpp"
#include "utility_fixture.hpp"

namespace vk::test {
namespace {

std::string Xattr(const fs::path& path) {
  char value[256];
  const ssize_t size = getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
  return size < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(size));
}

class AttribTest : public UtilityFixture {
 protected:
  void SetUp() override {
    File(c() / "a.txt", "a");
    File(c() / "notes.txt", "notes");
    File(c() / ".profile", "p");
    File(c() / "sub" / "b.txt", "b");
  }
};

TEST_F(AttribTest, SetClearAndShowRoundTrip) {
  EXPECT_EQ(Shown("attrib"), (Lines{"  A   H      C:\\.profile", "  A          C:\\a.txt",
                                    "  A          C:\\notes.txt"}));
  ExpectScreens({{"attrib +R a.txt", {}}, {"attrib -A a.txt", {}}, {"attrib +S +H notes.txt", {}}});
  EXPECT_EQ(fs::status(c() / "a.txt").permissions() &
                (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
            fs::perms::none);
  EXPECT_EQ(Shown("attrib *.*"), (Lines{"  A   H      C:\\.profile", "       R     C:\\a.txt",
                                        "  A  SH      C:\\notes.txt"}));
  // A new record: empty hex text, version 4 twice, valid flags 1, then the
  // attributes H, S and A (26h) and two empty times.
  EXPECT_EQ(Xattr(c() / "notes.txt"),
            std::string("\0\0\4\0\4\0\0\0\1\0\0\0\x26\0\0\0", 16) + std::string(16, '\0'));
  // Hidden and system files stay as they are unless the change names them.
  ExpectScreens({
      {"attrib -R notes.txt", {"Not resetting system file - C:\\notes.txt"}},
      {"attrib -S notes.txt", {"Not resetting hidden file - C:\\notes.txt"}},
      {"attrib -S -H -A notes.txt", {}},
      {"attrib -R a.txt", {}},
      {"attrib +A a.txt", {}},
      {"attrib a.txt", {"  A          C:\\a.txt"}},
      {"attrib notes.txt", {"             C:\\notes.txt"}},
  });
  EXPECT_NE(fs::status(c() / "a.txt").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(AttribTest, TheBitsKeptAreWhatDirAndDelSee) {
  ExpectScreens({{"attrib +H a.txt", {}}, {"attrib +S notes.txt", {}}});
  EXPECT_EQ(Shown("dir /b /a:h"), (Lines{".profile", "a.txt"}));
  EXPECT_EQ(Shown("dir /b /a:s"), (Lines{"notes.txt"}));
  EXPECT_EQ(Shown("dir /b"), (Lines{"sub"}));
  // DEL leaves hidden and system files alone, as DOS does.
  File(c() / "c.txt", "c");
  keys().After(1).Type("y\r");
  Run("del *.txt");
  EXPECT_TRUE(fs::exists(c() / "a.txt"));
  EXPECT_TRUE(fs::exists(c() / "notes.txt"));
  EXPECT_FALSE(fs::exists(c() / "c.txt"));
}

// COPY and XCOPY pass hidden and system files by, whether a wildcard or a
// name names them, into a directory or one file, and say "File not found"
// when nothing else is left.
TEST_F(AttribTest, CopiesPassHiddenAndSystemFilesBy) {
  File(c() / "c.txt", "c");
  ExpectScreens({
      {"attrib +H a.txt", {}},
      {"attrib +S notes.txt", {}},
      {"copy *.txt d:\\", {"c.txt", "        1 file(s) copied"}},
      {"copy *.txt d:\\all.txt", {"c.txt", "        1 file(s) copied"}},
      {"copy a.txt d:\\", {"File not found - a.txt", "        0 file(s) copied"}},
      {"copy *.* d:\\x.txt", {"c.txt", "        1 file(s) copied"}},
      {"xcopy C:*.txt d:\\x\\",
       {"Reading source file(s)...", "C:c.txt", "        1 File(s) copied"}},
      {"xcopy C:notes.txt d:\\x\\", {"File not found - notes.txt", "        0 File(s) copied"}},
  });
  EXPECT_EQ(Read(d() / "all.txt"), "c");
  EXPECT_EQ(Read(d() / "x.txt"), "c");
  Run("attrib +H c.txt");
  ExpectScreens({
      {"copy *.txt d:\\", {"File not found - *.txt", "        0 file(s) copied"}},
      {"xcopy C:*.txt d:\\y\\ /s",
       {"Reading source file(s)...", "C:sub\\b.txt", "        1 File(s) copied"}},
  });
  std::set<std::string> copied;
  for (const auto& entry : fs::recursive_directory_iterator(d()))
    copied.insert(fs::relative(entry.path(), d()).string());
  EXPECT_EQ(copied, (std::set<std::string>{"all.txt", "c.txt", "x", "x/c.txt", "x.txt", "y",
                                           "y/sub", "y/sub/b.txt"}));
}

TEST_F(AttribTest, DirectoriesByNameAndWalksWithS) {
  ExpectScreens({
      {"attrib +H sub", {}},
      {"attrib sub", {"      H      C:\\sub"}},
      {"attrib /s *.txt",
       {"  A          C:\\a.txt", "  A          C:\\notes.txt", "  A          C:\\sub\\b.txt"}},
      {"attrib sub\\*.*", {"  A          C:\\sub\\b.txt"}},
  });
}

TEST_F(AttribTest, ASambaRecordKeepsItsOtherFields) {
  // A version 3 record as a file server left it: hex text "0x20", creation
  // and change times that must survive.
  std::string record("0x20\0\0\3\0\3\0\0\0\1\0\0\0\x20\0\0\0", 20);
  record += std::string(12, '\0') + std::string("\x11\x22\x33\x44\x55\x66\x77\x08", 8) +
            std::string(8, '\x09');
  ASSERT_EQ(setxattr((c() / "a.txt").c_str(), "user.DOSATTRIB", record.data(), record.size(), 0),
            0);
  EXPECT_EQ(Shown("attrib a.txt"), (Lines{"  A          C:\\a.txt"}));
  Run("attrib +H a.txt");
  std::string changed = record;
  changed[16] = '\x22';
  EXPECT_EQ(Xattr(c() / "a.txt"), changed);
}

TEST_F(AttribTest, WithoutExtendedAttributesOnlyReadOnlyChanges) {
  host_.utilities.no_extended_attributes = true;
  ExpectScreens({
      {"attrib +H +R a.txt",
       {"This drive keeps no extended attributes: A, S and H cannot be changed"}},
      {"attrib a.txt", {"  A    R     C:\\a.txt"}},
  });
}

// Hidden and system marks go onto read-only files too, with R in the same
// command or set before, though the host takes a record only for a file
// that can be written; a refused change changes nothing.
TEST_F(AttribTest, MarksGoOntoReadOnlyFilesAndARefusalChangesNothing) {
  host_.utilities.records_need_write_permission = true;
  File(c() / "t1.txt", "1");
  File(c() / "ro.txt", "r");
  fs::permissions(c() / "ro.txt", fs::perms(0444));
  ExpectScreens({
      {"attrib +r +h t1.txt", {}},
      {"attrib +h ro.txt", {}},
      {"attrib t1.txt", {"  A   HR     C:\\t1.txt"}},
      {"attrib ro.txt", {"  A   HR     C:\\ro.txt"}},
      {"attrib -h +s ro.txt", {}},
      {"attrib ro.txt", {"  A  S R     C:\\ro.txt"}},
  });
  EXPECT_EQ(fs::status(c() / "ro.txt").permissions(), fs::perms(0444));
  host_.utilities.records_refused = true;
  File(c() / "t2.txt", "2");
  ExpectScreens({
      {"attrib +r +h t2.txt", {"Attributes not changed - C:\\t2.txt"}},
      {"attrib -r +s -h t1.txt", {"Attributes not changed - C:\\t1.txt"}},
  });
  host_.utilities.records_refused = false;
  EXPECT_EQ(Shown("attrib t*.txt"), (Lines{"  A   HR     C:\\t1.txt", "  A          C:\\t2.txt"}));
}

// -R gives back the write bits +R took; a file made read-only elsewhere gets
// those the user's file-creation mask gives new files.
TEST_F(AttribTest, ClearingReadOnlyGivesBackTheWriteBitsTheFileHad) {
  File(c() / "shared.txt", "s");
  fs::permissions(c() / "shared.txt", fs::perms(0664));
  File(c() / "elsewhere.txt", "e");
  fs::permissions(c() / "elsewhere.txt", fs::perms(0444));
  const mode_t saved = umask(022);
  Run("attrib +r shared.txt");
  EXPECT_EQ(fs::status(c() / "shared.txt").permissions(), fs::perms(0444));
  Run("attrib -r shared.txt");
  Run("attrib -r elsewhere.txt");
  EXPECT_EQ(fs::status(c() / "shared.txt").permissions(), fs::perms(0664));
  EXPECT_EQ(fs::status(c() / "elsewhere.txt").permissions(), fs::perms(0644));
  fs::permissions(c() / "elsewhere.txt", fs::perms(0444));
  umask(002);
  Run("attrib -r elsewhere.txt");
  EXPECT_EQ(fs::status(c() / "elsewhere.txt").permissions(), fs::perms(0664));
  umask(saved);
}

TEST_F(AttribTest, Answers) {
  ExpectScreens({
      {"attrib nothere.txt", {"File not found - nothere.txt"}},
      {"attrib +X a.txt", {"Parameter format not correct - +X"}},
      {"attrib /Z", {"Invalid switch - /Z"}},
      {"attrib a.txt notes.txt", {"Too many parameters"}},
      {"attrib q:x", {"Invalid drive specification"}},
      {"attrib nodir\\x.txt", {"Path not found"}},
      {"attrib +h nul", {"File not found - nul"}},
  });
}

// The host itself, as a user other than root (the test drops to nobody when
// it runs as root): the host takes no record for a file without its write
// permission, and ATTRIB marks read-only files all the same.
TEST(AttribOnTheHostTest, ReadOnlyFilesTakeMarksAsAnyUserRunsIt) {
  const fs::path dir = fs::temp_directory_path() / ("vk-attrib-user-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (geteuid() == 0 &&
        (chown(dir.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(10);
    std::ofstream(dir / "t1.txt") << "1";
    std::ofstream(dir / "ro.txt") << "r";
    fs::permissions(dir / "ro.txt", fs::perms(0444));
    HostUtilities host;
    const XattrStatus plain = host.WriteXattr(dir / "ro.txt", dos::kDosAttribName, "0x20");
    if (plain == XattrStatus::kUnsupported) _exit(77);
    if (plain == XattrStatus::kDone) _exit(78);
    dos::TakenWriteBits taken;
    namespace attr = dos::attr;
    if (dos::ChangeAttributes(host, dir / "t1.txt", attr::kArchive,
                              attr::kArchive | attr::kReadOnly | attr::kHidden,
                              taken) != dos::AttributeChange::kDone)
      _exit(1);
    if (dos::ChangeAttributes(host, dir / "ro.txt", attr::kArchive | attr::kReadOnly,
                              attr::kArchive | attr::kReadOnly | attr::kSystem,
                              taken) != dos::AttributeChange::kDone)
      _exit(2);
    for (const auto& [name, bit] :
         {std::pair{"t1.txt", attr::kHidden}, {"ro.txt", attr::kSystem}}) {
      std::string value;
      if (host.ReadXattr(dir / name, dos::kDosAttribName, value) != XattrStatus::kDone) _exit(3);
      const auto record = dos::ParseDosAttrib(value);
      if (!record || (record->attributes & bit) == 0) _exit(4);
      if ((fs::status(dir / name).permissions() & fs::perms::owner_write) != fs::perms::none)
        _exit(5);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::error_code error;
  fs::remove_all(dir, error);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "the file system keeps no extended attributes";
  if (WEXITSTATUS(status) == 78) GTEST_SKIP() << "this host takes records on read-only files";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vk::test
