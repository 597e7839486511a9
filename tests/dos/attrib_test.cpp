// ATTRIB: attributes shown, set and cleared, R in the write permission and
// A, S and H in user.DOSATTRIB as Samba keeps them, and what DIR and DEL make
// of them afterwards.

#include <gtest/gtest.h>
#include <sys/xattr.h>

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

TEST_F(AttribTest, Answers) {
  ExpectScreens({
      {"attrib nothere.txt", {"File not found - nothere.txt"}},
      {"attrib +X a.txt", {"Parameter format not correct - +X"}},
      {"attrib /Z", {"Invalid switch - /Z"}},
      {"attrib a.txt notes.txt", {"Too many parameters"}},
      {"attrib q:x", {"Invalid drive specification"}},
      {"attrib nodir\\x.txt", {"Path not found"}},
  });
}

}  // namespace
}  // namespace vk::test
