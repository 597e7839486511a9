// The built-in DOS layer's writes through the real binary: a copy or an
// archive stopped by a signal that ends the program (kill, the terminal
// closing) or by a full disk (the file-size limit) leaves the file it was to
// replace whole and no partial file beside it, and a device name is never a
// file.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "e2e/dos_prompt.hpp"
#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMenuA = kDosMenuA;

struct SignalCase {
  const char* name;
  const char* first;  // typed first, to make the file to keep; nullptr: none
  const char* line;   // the long write the signal stops
  const char* kept;   // the file that stays as it was; nullptr: none
  bool hang_up;       // the terminal closes; otherwise SIGTERM is sent
};

// The copy, or the archive, is of a large sparse file, so it is still being
// written when the signal comes: the moment big.bin is read, which is after
// the file written has been made (without a name until it is whole, where the
// file system has such files, else under a temporary one). PKZIP writes its
// archive as COPY writes a file.
TEST(DosSafetyE2eTest, ASignalDuringAWriteLeavesNoPartialFileAndTheOldOneWhole) {
  constexpr const char* kCopy = "copy /y big.bin out.bin";
  constexpr const char* kZip = "pkzip arc big.bin";
  const SignalCase cases[] = {
      {"copy, kill, new file", nullptr, kCopy, nullptr, false},
      {"copy, kill, onto a file", "copy small.txt out.bin", kCopy, "out.bin", false},
      {"copy, terminal closed, onto a file", "copy small.txt out.bin", kCopy, "out.bin", true},
      {"pkzip, kill, new archive", nullptr, kZip, nullptr, false},
      {"pkzip, kill, update", "pkzip arc small.txt", kZip, "arc.zip", false},
      {"pkzip, terminal closed, update", "pkzip arc small.txt", kZip, "arc.zip", true},
  };
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Program program(LaunchOptions().Environment("COMSPEC", ""));
    const fs::path here = program.WorkingDirectory();
    { std::ofstream big(here / "big.bin"); }
    fs::resize_file(here / "big.bin", std::uintmax_t{4} << 30);
    std::ofstream(here / "small.txt") << "a small file";
    OpenPrompt(program);
    if (c.first != nullptr) {
      program.Type(std::string(c.first) + "\recho made.\r");
      ASSERT_TRUE(program.WaitForText("made.")) << program.Screen().ScreenText();
    }
    const std::string kept = c.kept != nullptr ? Read(here / c.kept) : std::string();
    ASSERT_EQ(c.kept != nullptr, !kept.empty());
    const std::set<std::string> before = NamesIn(here);
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watcher, here.c_str(), IN_ACCESS), 0);
    program.Type(std::string(c.line) + "\r");
    const bool started = WaitForEvent(watcher, {"big.bin"});
    close(watcher);
    ASSERT_TRUE(started) << program.Screen().ScreenText();
    if (c.hang_up) {
      program.CloseTerminal();
    } else {
      program.Signal(SIGTERM);
    }
    const auto status = program.WaitForExit(std::chrono::seconds(20));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->signal, c.hang_up ? SIGHUP : SIGTERM);
    EXPECT_EQ(NamesIn(here), before);
    if (c.kept != nullptr) {
      EXPECT_EQ(Read(here / c.kept), kept);
    }
  }
}

// The file-size limit stands for a full disk: "Write fault", and the file
// that was to be replaced is as it was.
TEST(DosSafetyE2eTest, AWriteFaultKeepsTheOldFileAndNoDeviceBecomesAFile) {
  Program program(LaunchOptions().Environment("COMSPEC", "").FileSizeLimit(64 * 1024));
  const fs::path here = program.WorkingDirectory();
  std::ofstream(here / "big.bin") << std::string(300 * 1024, 'b');
  std::ofstream(here / "old.bin") << "old contents";
  OpenPrompt(program);
  const std::set<std::string> before = NamesIn(here);
  program.Type("copy /y big.bin old.bin\r");
  ASSERT_TRUE(program.WaitForText("Write fault - big.bin")) << program.Screen().ScreenText();
  ASSERT_TRUE(program.WaitForText("0 file(s) copied")) << program.Screen().ScreenText();
  EXPECT_EQ(Read(here / "old.bin"), "old contents");
  program.Type("copy big.bin nul\r");
  ASSERT_TRUE(program.WaitForText("1 file(s) copied")) << program.Screen().ScreenText();
  program.Type("copy big.bin Lpt1\r");
  ASSERT_TRUE(program.WaitForText("Write fault error writing device LPT1"))
      << program.Screen().ScreenText();
  program.Type("exit\r");
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  EXPECT_EQ(NamesIn(here), before);
  program.Type(keys::kEsc);
  EXPECT_TRUE(program.WaitForExit().has_value());
}

// The file-size limit stands for a full disk: PKZIP says the write failed,
// the archive it was to update is as it was, and a new one is not made.
TEST(DosSafetyE2eTest, AWriteFaultDuringPkzipKeepsTheOldArchive) {
  Program program(LaunchOptions().Environment("COMSPEC", "").FileSizeLimit(64 * 1024));
  const fs::path here = program.WorkingDirectory();
  std::string noise(300 * 1024, '\0');
  std::uint32_t seed = 1;
  for (char& byte : noise) {
    seed = seed * 1103515245 + 12345;
    byte = static_cast<char>(seed >> 24);  // does not deflate below the limit
  }
  std::ofstream(here / "noise.bin", std::ios::binary) << noise;
  std::ofstream(here / "small.txt") << "a small file";
  OpenPrompt(program);
  program.Type("pkzip arc small.txt\recho made.\r");
  ASSERT_TRUE(program.WaitForText("made.")) << program.Screen().ScreenText();
  const std::string old_archive = Read(here / "arc.zip");
  ASSERT_FALSE(old_archive.empty());
  const std::set<std::string> before = NamesIn(here);
  program.Type("cls\rpkzip arc noise.bin\r");
  ASSERT_TRUE(program.WaitForText("ARC.ZIP: Write error: File too large"))
      << program.Screen().ScreenText();
  program.Type("cls\rpkzip new noise.bin\r");
  ASSERT_TRUE(program.WaitForText("NEW.ZIP: Write error: File too large"))
      << program.Screen().ScreenText();
  EXPECT_EQ(NamesIn(here), before);
  EXPECT_EQ(Read(here / "arc.zip"), old_archive);
}

// An alias seen in a listing names the same file for the whole run: the
// second delete by it finds nothing, and the other file stays.
TEST(DosSafetyE2eTest, DeletingByAnAliasTwiceDeletesOneFile) {
  Program program(LaunchOptions().Environment("COMSPEC", ""));
  const fs::path here = program.WorkingDirectory();
  std::ofstream(here / "LongFileName_0.txt") << "0";
  std::ofstream(here / "LongFileName_1.txt") << "1";
  OpenPrompt(program);
  program.Type("dir\r");
  ASSERT_TRUE(program.WaitForText("LONGFI~2 TXT")) << program.Screen().ScreenText();
  program.Type("cls\rdel LONGFI~1.TXT\rdel LONGFI~1.TXT\r");
  ASSERT_TRUE(program.WaitForText("File not found")) << program.Screen().ScreenText();
  EXPECT_FALSE(fs::exists(here / "LongFileName_0.txt"));
  EXPECT_EQ(Read(here / "LongFileName_1.txt"), "1");
}

// A tmpfs mounted for the test, unmounted (lazily) when it ends.
class SmallMount {
 public:
  explicit SmallMount(const fs::path& where) : where_(where) {
    fs::create_directories(where);
    mounted_ = mount("tmpfs", where.c_str(), "tmpfs", 0, "size=1m") == 0;
    if (!mounted_) reason_ = std::strerror(errno);
  }
  ~SmallMount() {
    if (mounted_) umount2(where_.c_str(), MNT_DETACH);
  }
  SmallMount(const SmallMount&) = delete;
  SmallMount& operator=(const SmallMount&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Reason() const { return reason_; }

 private:
  fs::path where_;
  bool mounted_ = false;
  std::string reason_;
};

// DIR and PKUNZIP's room check take the free space of the directory's own
// file system: a 1 MB tmpfs mounted below the drive's root.
TEST(DosSafetyE2eTest, FreeSpaceIsThatOfTheDirectorysOwnFileSystem) {
  Program program(LaunchOptions().Environment("COMSPEC", ""));
  const fs::path here = program.WorkingDirectory();
  std::string data;
  for (int i = 0; data.size() < 2 * 1024 * 1024; ++i) data += std::to_string(i * 7919) + ",";
  std::ofstream(here / "data.txt") << data;
  OpenPrompt(program);  // the drive map is read by now: the mount is no drive of its own
  SmallMount mount(here / "mnt");
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << mount.Reason();
  program.Type("pkzip -p data.zip data.txt\r");
  ASSERT_TRUE(program.WaitForText("Adding: data.txt")) << program.Screen().ScreenText();
  program.Type("cls\rcd mnt\rdir\r");
  ASSERT_TRUE(program.WaitForText("bytes free")) << program.Screen().ScreenText();
  EXPECT_TRUE(program.Screen().Contains("dir(s)      1,048,576 bytes free"))
      << program.Screen().ScreenText();
  program.Type("cls\rpkunzip ..\\data.zip\r");
  ASSERT_TRUE(program.WaitForText("Skipping: data.txt (too large for the drive)"))
      << program.Screen().ScreenText();
  EXPECT_FALSE(fs::exists(here / "mnt" / "data.txt"));
  program.Type("cls\rcd ..\rdir\r");
  ASSERT_TRUE(program.WaitForText("bytes free")) << program.Screen().ScreenText();
  EXPECT_FALSE(program.Screen().Contains("1,048,576 bytes free")) << program.Screen().ScreenText();
}

}  // namespace
}  // namespace vk::e2e
