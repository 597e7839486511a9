// The host's writer of users' files: the old file stays whole until the new
// bytes are complete and committed, whatever happens before (a failed
// write, an abandoned writer, a signal that ends the program), and a commit
// keeps the target's permissions and never replaces a file that appeared
// under a new name meanwhile.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/dos/file_writer.hpp"
#include "platform/dos/host_dos.hpp"
#include "platform/process/partial_files.hpp"

namespace vk {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

class FileWriterTest : public ::testing::Test {
 protected:
  FileWriterTest()
      : dir_(fs::temp_directory_path() / ("vk-writer-" + std::to_string(getpid()))),
        host_(DriveMap::FromMountTable("", [](const std::string&) { return false; })) {
    fs::create_directories(dir_);
  }
  ~FileWriterTest() override {
    std::error_code error;
    umount2((dir_ / "small").c_str(), MNT_DETACH);
    fs::remove_all(dir_, error);
  }

  void Make(const fs::path& path, const std::string& content, fs::perms perms = fs::perms(0644)) {
    std::ofstream(path, std::ios::binary) << content;
    fs::permissions(path, perms);
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every name in `directory`, hidden ones included.
  static std::set<std::string> NamesIn(const fs::path& directory) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
      names.insert(entry.path().filename().string());
    return names;
  }
  static bool Write(FileWriter& writer, std::string_view bytes) {
    return writer.Write(std::span<const char>(bytes.data(), bytes.size()));
  }

  fs::path dir_;
  HostDos host_;
};

// Both ways: without a name until Commit, and (where the file system has
// no such files) under a hidden temporary name. The owner is kept where the
// host lets it be (when the tests run as root).
TEST_F(FileWriterTest, AReplacementTakesTheTargetsPlaceOnlyAtCommitKeepingItsPermissions) {
  const bool root = geteuid() == 0;
  for (const bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed" : "named");
    UseUnnamedFiles(unnamed);
    Make(dir_ / "old.txt", "old bytes", fs::perms(0640));
    if (root) {
      ASSERT_EQ(chown((dir_ / "old.txt").c_str(), 65534, 65534), 0);
    }
    std::error_code error;
    auto writer = host_.WriteFile(dir_ / "old.txt", WriteMode::kReplace, error);
    ASSERT_NE(writer, nullptr) << error.message();
    ASSERT_TRUE(Write(*writer, "new "));
    ASSERT_TRUE(Write(*writer, "bytes"));
    // While it is written, the target is untouched; the new bytes stand
    // nowhere, or in one hidden file beside it.
    EXPECT_EQ(Read(dir_ / "old.txt"), "old bytes");
    const std::set<std::string> during = NamesIn(dir_);
    ASSERT_EQ(during.size(), unnamed ? 1u : 2u);
    if (!unnamed) {
      const std::string temporary =
          *during.begin() == "old.txt" ? *during.rbegin() : *during.begin();
      EXPECT_TRUE(temporary.starts_with(".old.txt.")) << temporary;
      EXPECT_EQ(Read(dir_ / temporary), "new bytes");
    }
    ASSERT_TRUE(writer->Commit(error)) << error.message();
    EXPECT_EQ(Read(dir_ / "old.txt"), "new bytes");
    EXPECT_EQ(fs::status(dir_ / "old.txt").permissions(), fs::perms(0640));
    EXPECT_EQ(NamesIn(dir_), Names{"old.txt"});
    struct stat after {};
    ASSERT_EQ(stat((dir_ / "old.txt").c_str(), &after), 0);
    if (root) {
      EXPECT_EQ(after.st_uid, 65534u);
      EXPECT_EQ(after.st_gid, 65534u);
    }
  }
  UseUnnamedFiles(true);
}

// A kill, which no handler sees, while a file is replaced leaves the old
// file and no other name beside it.
TEST_F(FileWriterTest, AKillDuringAReplacementLeavesOnlyTheOldFile) {
  Make(dir_ / "old.txt", "old");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::error_code error;
    auto replace = host_.WriteFile(dir_ / "old.txt", WriteMode::kReplace, error);
    if (!replace || !Write(*replace, "partial")) _exit(2);
    kill(getpid(), SIGKILL);
    _exit(3);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(Read(dir_ / "old.txt"), "old");
  EXPECT_EQ(NamesIn(dir_), Names{"old.txt"});
}

TEST_F(FileWriterTest, AWriterDroppedUncommittedLeavesEverythingAsItWas) {
  Make(dir_ / "kept.txt", "kept");
  Make(dir_ / "log.txt", "line 1\n");
  std::error_code error;
  for (const auto& [name, mode] :
       {std::pair{"kept.txt", WriteMode::kReplace}, std::pair{"new.txt", WriteMode::kReplace},
        std::pair{"log.txt", WriteMode::kAppend}, std::pair{"new.log", WriteMode::kAppend}}) {
    auto writer = host_.WriteFile(dir_ / name, mode, error);
    ASSERT_NE(writer, nullptr) << name << ": " << error.message();
    EXPECT_TRUE(Write(*writer, "half of it")) << name;
  }
  EXPECT_EQ(Read(dir_ / "kept.txt"), "kept");
  EXPECT_EQ(Read(dir_ / "log.txt"), "line 1\n");  // cut back to its old length
  EXPECT_EQ(NamesIn(dir_), (Names{"kept.txt", "log.txt"}));
}

TEST_F(FileWriterTest, AnAppendAddsToTheFileItselfAndANewFileIsMadeWhole) {
  Make(dir_ / "log.txt", "line 1\n", fs::perms(0600));
  std::error_code error;
  auto append = host_.WriteFile(dir_ / "log.txt", WriteMode::kAppend, error);
  ASSERT_NE(append, nullptr);
  const auto inode = fs::status(dir_ / "log.txt");
  ASSERT_TRUE(Write(*append, "line 2\n"));
  ASSERT_TRUE(append->Commit(error));
  EXPECT_EQ(Read(dir_ / "log.txt"), "line 1\nline 2\n");
  EXPECT_EQ(fs::status(dir_ / "log.txt").permissions(), inode.permissions());
  auto made = host_.WriteFile(dir_ / "made.txt", WriteMode::kAppend, error);
  ASSERT_NE(made, nullptr);
  ASSERT_TRUE(Write(*made, "made"));
  EXPECT_FALSE(fs::exists(dir_ / "made.txt"));
  ASSERT_TRUE(made->Commit(error));
  EXPECT_EQ(Read(dir_ / "made.txt"), "made");
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(fs::status(dir_ / "made.txt").permissions(), fs::perms(0666 & ~mask));
}

// A file that appears under the new name while the writer works is not
// replaced by the commit, which then fails and cleans up; nor, for a writer
// told the name was free (kNew, which does not look again), is one that was
// there already. Both ways of writing a new file: without a name until
// Commit, and (where the file system has no such files) under a temporary
// name.
TEST_F(FileWriterTest, ANewFileNeverReplacesOneMadeMeanwhile) {
  struct Case {
    WriteMode mode;
    bool taken_before;  // the name was taken before the writer was made
  };
  for (const bool unnamed : {true, false}) {
    for (const Case& race : {Case{WriteMode::kReplace, false}, Case{WriteMode::kNew, false},
                             Case{WriteMode::kNew, true}}) {
      SCOPED_TRACE(std::string(unnamed ? "without a name" : "under a temporary name") +
                   (race.mode == WriteMode::kNew ? ", new" : ", replace") +
                   (race.taken_before ? ", taken before" : ""));
      UseUnnamedFiles(unnamed);
      fs::remove(dir_ / "race.txt");
      if (race.taken_before) Make(dir_ / "race.txt", "theirs");
      std::error_code error;
      auto writer = host_.WriteFile(dir_ / "race.txt", race.mode, error);
      ASSERT_NE(writer, nullptr);
      ASSERT_TRUE(Write(*writer, "mine"));
      const std::size_t theirs = race.taken_before ? 1 : 0;
      // No name at all, or a hidden one.
      EXPECT_EQ(NamesIn(dir_).size(), theirs + (unnamed ? 0u : 1u));
      if (!race.taken_before) Make(dir_ / "race.txt", "theirs");
      EXPECT_FALSE(writer->Commit(error));
      EXPECT_EQ(error, std::errc::file_exists);
      writer.reset();
      EXPECT_EQ(Read(dir_ / "race.txt"), "theirs");
      EXPECT_EQ(NamesIn(dir_), Names{"race.txt"});
    }
    std::error_code error;

    auto writer = host_.WriteFile(dir_ / "new.txt", WriteMode::kNew, error);
    ASSERT_TRUE(Write(*writer, "whole"));
    ASSERT_TRUE(writer->Commit(error)) << error.message();
    EXPECT_EQ(Read(dir_ / "new.txt"), "whole");
    EXPECT_EQ(NamesIn(dir_), (Names{"new.txt", "race.txt"}));
    fs::remove(dir_ / "new.txt");
  }
  UseUnnamedFiles(true);
}

// An archiver writes a header, the data after it, then goes back to fill
// the header in: WriteAt writes over bytes already written, and the next
// Write goes on at the end. An append never writes over the file's own
// bytes.
TEST_F(FileWriterTest, WriteAtFillsInWhatWasWrittenAndWriteGoesOnAtTheEnd) {
  struct Case {
    const char* name;
    bool exists;   // a replacement; otherwise a new file
    bool unnamed;  // a new file without a name until Commit
  };
  for (const Case& c : {Case{"replacement", true, false}, Case{"new, no name", false, true},
                        Case{"new, temporary name", false, false}}) {
    SCOPED_TRACE(c.name);
    UseUnnamedFiles(c.unnamed);
    const fs::path path = dir_ / "archive.bin";
    fs::remove(path);
    if (c.exists) Make(path, "the old archive");
    std::error_code error;
    auto writer = host_.WriteFile(path, WriteMode::kReplace, error);
    ASSERT_NE(writer, nullptr) << error.message();
    ASSERT_TRUE(Write(*writer, "[....]data"));
    ASSERT_TRUE(writer->WriteAt(1, std::span<const char>("size", 4)));
    ASSERT_TRUE(Write(*writer, "[....]more"));
    ASSERT_TRUE(writer->WriteAt(11, std::span<const char>("next", 4)));
    if (c.exists) {
      EXPECT_EQ(Read(path), "the old archive");
    }
    ASSERT_TRUE(writer->Commit(error)) << error.message();
    EXPECT_EQ(Read(path), "[size]data[next]more");
    EXPECT_EQ(NamesIn(dir_), Names{"archive.bin"});
  }
  UseUnnamedFiles(true);

  Make(dir_ / "log.txt", "line 1\n");
  std::error_code error;
  auto append = host_.WriteFile(dir_ / "log.txt", WriteMode::kAppend, error);
  ASSERT_NE(append, nullptr) << error.message();
  ASSERT_TRUE(Write(*append, "line 2\n"));
  EXPECT_FALSE(append->WriteAt(0, std::span<const char>("LINE", 4)));
  ASSERT_TRUE(append->Commit(error));
  EXPECT_EQ(Read(dir_ / "log.txt"), "line 1\nline 2\n");
}

TEST_F(FileWriterTest, ALinkIsWrittenThroughAndStaysALink) {
  fs::create_directories(dir_ / "real");
  Make(dir_ / "real" / "data.txt", "old");
  fs::create_symlink("real/data.txt", dir_ / "link.txt");
  std::error_code error;
  auto writer = host_.WriteFile(dir_ / "link.txt", WriteMode::kReplace, error);
  ASSERT_NE(writer, nullptr) << error.message();
  ASSERT_TRUE(Write(*writer, "new"));
  ASSERT_TRUE(writer->Commit(error));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "link.txt")));
  EXPECT_EQ(Read(dir_ / "real" / "data.txt"), "new");
  EXPECT_EQ(NamesIn(dir_ / "real"), Names{"data.txt"});
}

// A full file system: the write fails, the old file stays whole and the
// partial one goes. Needs a small tmpfs, which needs the right to mount.
TEST_F(FileWriterTest, AFullFileSystemFailsTheWriteAndKeepsTheOldFile) {
  const fs::path small = dir_ / "small";
  fs::create_directories(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  Make(small / "data.bin", std::string(16 * 1024, 'o'));
  std::error_code error;
  auto writer = host_.WriteFile(small / "data.bin", WriteMode::kReplace, error);
  ASSERT_NE(writer, nullptr);
  bool written = true;
  for (int i = 0; i < 16 && written; ++i) written = Write(*writer, std::string(8 * 1024, 'n'));
  EXPECT_FALSE(written);
  writer.reset();
  EXPECT_EQ(Read(small / "data.bin"), std::string(16 * 1024, 'o'));
  EXPECT_EQ(NamesIn(small), Names{"data.bin"});
}

// The bytes of a plain file go into a replacement in the kernel, on from
// where the file was read; a source that is no plain file, and an append,
// leave the bytes to Read and Write. A full file system is a write fault.
TEST_F(FileWriterTest, ThePlainFilesBytesMoveInTheKernelFromWhereItWasRead) {
  std::string content;
  for (std::uint64_t i = 0; content.size() < 3 * 1024 * 1024; ++i)
    content += std::to_string(i * 7919) + ",";
  Make(dir_ / "source.bin", content);
  std::error_code error;
  const auto source = host_.Open(dir_ / "source.bin", FileOpen::kRead, error);
  ASSERT_NE(source, nullptr) << error.message();
  std::array<char, 10> head{};
  ASSERT_EQ(source->Read(head), 10);
  auto writer = host_.WriteFile(dir_ / "copy.bin", WriteMode::kReplace, error);
  ASSERT_NE(writer, nullptr) << error.message();
  int calls = 0;
  FileWriter::Moved moved = FileWriter::Moved::kSome;
  while ((moved = writer->MoveFrom(*source, 1024 * 1024)) == FileWriter::Moved::kSome) ++calls;
  EXPECT_EQ(moved, FileWriter::Moved::kEnd);
  EXPECT_GE(calls, 3);
  ASSERT_TRUE(writer->Commit(error));
  EXPECT_EQ(Read(dir_ / "copy.bin"), content.substr(10));

  class Bytes : public HostFile {
    std::ptrdiff_t Read(std::span<char>) override { return 0; }
  } not_plain;
  writer = host_.WriteFile(dir_ / "other.bin", WriteMode::kReplace, error);
  EXPECT_EQ(writer->MoveFrom(not_plain, 100), FileWriter::Moved::kUnsupported);
  const auto again = host_.Open(dir_ / "source.bin", FileOpen::kRead, error);
  writer = host_.WriteFile(dir_ / "copy.bin", WriteMode::kAppend, error);
  EXPECT_EQ(writer->MoveFrom(*again, 100), FileWriter::Moved::kUnsupported);

  const fs::path small = dir_ / "small";
  fs::create_directories(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  Make(small / "data.bin", "old");
  Make(small / "big.bin", std::string(40 * 1024, 'b'));  // twice does not fit
  const auto big = host_.Open(small / "big.bin", FileOpen::kRead, error);
  writer = host_.WriteFile(small / "data.bin", WriteMode::kReplace, error);
  while ((moved = writer->MoveFrom(*big, 1024 * 1024)) == FileWriter::Moved::kSome) {
  }
  EXPECT_EQ(moved, FileWriter::Moved::kWriteFault);
  writer.reset();
  EXPECT_EQ(Read(small / "data.bin"), "old");
  EXPECT_EQ(NamesIn(small), (Names{"big.bin", "data.bin"}));
}

// A signal that ends the program removes the partial files and cuts an
// append back, then ends it by the signal as before.
TEST_F(FileWriterTest, ASignalThatEndsTheProgramCleansUpPartialFiles) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    Make(dir_ / "old.txt", "old");
    Make(dir_ / "log.txt", "log\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CleanPartialFilesOnSignals();
      std::error_code error;
      auto replace = host_.WriteFile(dir_ / "old.txt", WriteMode::kReplace, error);
      auto fresh = host_.WriteFile(dir_ / "new.txt", WriteMode::kReplace, error);
      auto append = host_.WriteFile(dir_ / "log.txt", WriteMode::kAppend, error);
      if (!replace || !fresh || !append) _exit(2);
      for (FileWriter* writer : {replace.get(), fresh.get(), append.get()})
        if (!Write(*writer, "partial")) _exit(3);
      kill(getpid(), signal_number);
      _exit(4);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal_number << ", status " << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(Read(dir_ / "old.txt"), "old");
    EXPECT_EQ(Read(dir_ / "log.txt"), "log\n");
    EXPECT_EQ(NamesIn(dir_), (Names{"log.txt", "old.txt"})) << "signal " << signal_number;
  }
}

}  // namespace
}  // namespace vk
