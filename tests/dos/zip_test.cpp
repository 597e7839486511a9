// PKZIP and PKUNZIP: an archive made with -rp, listed with -v, tested with
// -vt, extracted with -d and by Debian's unzip; and archives made elsewhere
// whose entries try to land outside the target directory.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "support/screen_dump.hpp"
#include "utility_fixture.hpp"

namespace vk::test {
namespace {

// CRC-32 as ZIP keeps it, bit by bit.
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

std::string Hex8(std::uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// A stored ZIP archive written byte by byte, as another host's archiver
// might have made it.
class HandMadeZip {
 public:
  void Add(const std::string& name, const std::string& data, std::uint32_t unix_mode = 0100644) {
    const std::uint32_t crc = Crc32(data);
    const auto offset = static_cast<std::uint32_t>(body_.size());
    Put(body_, 0x04034b50, 4);
    Put(body_, 20, 2);
    Put(body_, 0, 2);  // flags
    Put(body_, 0, 2);  // stored
    Put(body_, 0, 2);
    Put(body_, 0x21, 2);  // 1 January 1980
    Put(body_, crc, 4);
    Put(body_, data.size(), 4);
    Put(body_, data.size(), 4);
    Put(body_, name.size(), 2);
    Put(body_, 0, 2);
    body_ += name + data;
    Put(directory_, 0x02014b50, 4);
    Put(directory_, (3 << 8) | 20, 2);  // made on Unix
    Put(directory_, 20, 2);
    Put(directory_, 0, 2);
    Put(directory_, 0, 2);
    Put(directory_, 0, 2);
    Put(directory_, 0x21, 2);
    Put(directory_, crc, 4);
    Put(directory_, data.size(), 4);
    Put(directory_, data.size(), 4);
    Put(directory_, name.size(), 2);
    Put(directory_, 0, 2);
    Put(directory_, 0, 2);
    Put(directory_, 0, 2);
    Put(directory_, 0, 2);
    Put(directory_, static_cast<std::uint64_t>(unix_mode) << 16, 4);
    Put(directory_, offset, 4);
    directory_ += name;
    ++count_;
  }
  std::string Bytes() const {
    std::string bytes = body_ + directory_;
    Put(bytes, 0x06054b50, 4);
    Put(bytes, 0, 4);
    Put(bytes, count_, 2);
    Put(bytes, count_, 2);
    Put(bytes, directory_.size(), 4);
    Put(bytes, body_.size(), 4);
    Put(bytes, 0, 2);
    return bytes;
  }

 private:
  static void Put(std::string& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  std::string body_, directory_;
  int count_ = 0;
};

// A file's bytes as hex beside their printable text, 16 to a line.
std::string HexDump(const std::string& name, const std::string& bytes) {
  std::string out = name + ", " + std::to_string(bytes.size()) + " bytes\n";
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    char line[96];
    std::snprintf(line, sizeof line, "%06zx ", at);
    std::string hex = line, text;
    for (std::size_t i = at; i < at + 16; ++i) {
      if (i >= bytes.size()) {
        hex += "   ";
        continue;
      }
      const auto byte = static_cast<unsigned char>(bytes[i]);
      std::snprintf(line, sizeof line, " %02x", byte);
      hex += line;
      text += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
    }
    out += hex + "  |" + text + "|\n";
  }
  return out;
}

class ZipTest : public UtilityFixture {
 protected:
  void SetUp() override {
    File(c() / "work" / "readme.txt", "read me");
    File(c() / "work" / "docs" / "guide.txt", "guide", 1995, 12, 24, 8, 30);
    File(c() / "work" / "docs" / "deep" / "x.bin", std::string("\x01\x02\x03", 3));
    File(c() / "work" / ".hidden", "not archived");
    Directory(c() / "work" / "empty");
    Run("Cd\\work");
  }
  static bool HaveUnzip() { return fs::exists("/usr/bin/unzip"); }
  // What a host command printed.
  static std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
    pclose(pipe);
    return out;
  }
  std::string ListRow(const std::string& name, const std::string& data, const std::string& when) {
    const std::string size = std::to_string(data.size());
    return std::string(7 - size.size(), ' ') + size + " Stored  " +
           std::string(7 - size.size(), ' ') + size + "    0% " + when + " " + Hex8(Crc32(data)) +
           " " + name;
  }
};

TEST_F(ZipTest, MadeWithPathsListedTestedAndExtractedWithDirectories) {
  EXPECT_EQ(Shown("pkzip -rp TEST *.*"),
            (Lines{" Creating ZIP: TEST.ZIP", "  Adding: readme.txt", "  Adding: docs/guide.txt",
                   "  Adding: docs/deep/x.bin"}));
  ASSERT_TRUE(fs::is_regular_file(c() / "work" / "TEST.ZIP"));

  const std::string gap(26, ' ');  // the date and CRC columns, empty
  EXPECT_EQ(Shown("pkzip -v TEST.ZIP"),
            (Lines{" Searching ZIP: TEST.ZIP", "",
                   " Length Method     Size Ratio Date      Time  CRC-32   Name",
                   " ------ ------     ---- ----- ----      ----  ------   ----",
                   ListRow("readme.txt", "read me", "03-07-96  10:00"),
                   ListRow("docs/guide.txt", "guide", "12-24-95  08:30"),
                   ListRow("docs/deep/x.bin", std::string("\x01\x02\x03", 3), "03-07-96  10:00"),
                   " ------          ------   ---" + gap + "-------",
                   "     15              15    0%" + gap + "3"}));

  // A name too long for its column goes on below it, never under the figures.
  File(c() / "long" / "a rather long folder name" / "and a long file name.text", "long");
  Run("cd \\long");
  Run("pkzip -rp LONG *.*");
  const Lines long_listing = Shown("pkzip -v LONG");
  Run("cd \\work");
  ASSERT_EQ(long_listing.size(), 9u);
  EXPECT_EQ(long_listing[4].substr(55), "a rather long folder name");
  EXPECT_EQ(long_listing[5], std::string(55, ' ') + "/and a long file name.tex");
  EXPECT_EQ(long_listing[6], std::string(55, ' ') + "t");
  EXPECT_EQ(long_listing[7], " ------          ------   ---" + gap + "-------");

  Run("pkzip -p ONE readme.txt");
  EXPECT_EQ(
      Shown("pkzip -vt ONE"),
      (Lines{" Searching ZIP: ONE.ZIP", "", "           File Name: readme.txt",
             "           Date/Time: 03-07-96  10:00:00", "  Compression Method: Stored",
             "     Compressed Size: 7", "   Uncompressed Size: 7",
             "    32 bit CRC value: " + Hex8(Crc32("read me")), "    Testing: readme.txt   OK", "",
             "No errors detected in compressed data of ONE.ZIP."}));

  Run("md \\out");
  Run("cd \\out");
  EXPECT_EQ(Shown("Pkunzip -d \\work\\TEST.ZIP"),
            (Lines{" Searching ZIP: \\WORK\\TEST.ZIP", " Extracting: readme.txt",
                   " Extracting: docs/guide.txt", " Extracting: docs/deep/x.bin"}));
  EXPECT_EQ(Read(c() / "out" / "readme.txt"), "read me");
  EXPECT_EQ(Read(c() / "out" / "docs" / "guide.txt"), "guide");
  EXPECT_EQ(Read(c() / "out" / "docs" / "deep" / "x.bin"), std::string("\x01\x02\x03", 3));
  EXPECT_EQ(fs::last_write_time(c() / "out" / "docs" / "guide.txt"),
            fs::last_write_time(c() / "work" / "docs" / "guide.txt"));

  // Without -d every file lands in the target itself; one there is asked about.
  Run("md \\flat");
  File(c() / "flat" / "guide.txt", "old");
  keys().After(1).Type("n");
  EXPECT_EQ(Shown("pkunzip \\work\\test \\flat\\"),
            (Lines{" Searching ZIP: \\WORK\\TEST.ZIP", " Extracting: readme.txt",
                   "docs/guide.txt already exists. Overwrite (y/n/a)? N",
                   " Extracting: docs/deep/x.bin"}));
  EXPECT_EQ(Read(c() / "flat" / "guide.txt"), "old");
  EXPECT_EQ(Read(c() / "flat" / "x.bin"), std::string("\x01\x02\x03", 3));
}

TEST_F(ZipTest, DebiansUnzipReadsWhatPkzipMakes) {
  if (!HaveUnzip()) GTEST_SKIP() << "unzip is not installed";
  File(c() / "work" / "docs" / "big.txt", std::string(20000, 'z') + "end");
  Run("pkzip -rp TEST.ZIP *.*");
  const std::string archive = (c() / "work" / "TEST.ZIP").string();
  const std::string listing = Output("unzip -Z1 '" + archive + "'");
  EXPECT_EQ(listing, "readme.txt\ndocs/big.txt\ndocs/guide.txt\ndocs/deep/x.bin\n");
  const fs::path out = c() / "unzipped";
  EXPECT_EQ(std::system(("unzip -qq -o '" + archive + "' -d '" + out.string() + "'").c_str()), 0);
  EXPECT_EQ(Read(out / "docs" / "big.txt"), std::string(20000, 'z') + "end");
  EXPECT_EQ(Read(out / "docs" / "deep" / "x.bin"), std::string("\x01\x02\x03", 3));
  EXPECT_EQ(std::system(("unzip -tqq '" + archive + "'").c_str()), 0);
  // The big file was deflated, and pkzip -v says so.
  const Lines listed = Shown("pkzip -v TEST");
  EXPECT_NE(listed.at(5).find("Deflate"), std::string::npos) << listed.at(5);
}

// The archives' bytes, against a golden of those that libzip's own file
// writing made, and the host's unzip tests them: a new archive with paths, one entry
// deflated at the normal level, and the same archive updated, one entry
// replaced and one added, the others copied over from the old archive.
TEST_F(ZipTest, ArchivesAreByteForByteTheGoldens) {
  File(c() / "work" / "docs" / "big.txt", std::string(20000, 'z') + "end");
  for (const auto& entry : fs::recursive_directory_iterator(c() / "work")) {
    if (entry.is_regular_file())
      fs::permissions(entry.path(), fs::perms(0644), fs::perm_options::replace);
  }
  Run("pkzip -rp NEW *.*");
  fs::copy_file(c() / "work" / "NEW.ZIP", c() / "work" / "UPDATED.ZIP");
  File(c() / "work" / "readme.txt", "read me again", 1997, 1, 2, 12, 30);
  File(c() / "work" / "added.txt", "added later", 1998, 6, 30, 23, 59);
  for (const char* name : {"readme.txt", "added.txt"})
    fs::permissions(c() / "work" / name, fs::perms(0640), fs::perm_options::replace);
  Run("pkzip -p UPDATED readme.txt added.txt");
  if (HaveUnzip()) {
    for (const char* name : {"NEW.ZIP", "UPDATED.ZIP"}) {
      const std::string archive = (c() / "work" / name).string();
      EXPECT_EQ(std::system(("unzip -tqq '" + archive + "'").c_str()), 0) << name;
    }
  }
  ExpectGolden("dos/pkzip_archives",
               HexDump("NEW.ZIP", Read(c() / "work" / "NEW.ZIP")) + "\n" +
                   HexDump("UPDATED.ZIP", Read(c() / "work" / "UPDATED.ZIP")));
}

TEST_F(ZipTest, UpdatingAnArchiveReplacesEntriesOfTheSameName) {
  Run("pkzip -rp TEST *.*");
  File(c() / "work" / "readme.txt", "new text");
  EXPECT_EQ(Shown("pkzip -p TEST readme.txt"),
            (Lines{" Updating ZIP: TEST.ZIP", "  Adding: readme.txt"}));
  Run("md \\out");
  Run("cd \\out");
  Run("pkunzip -d -o \\work\\TEST.ZIP");
  EXPECT_EQ(Read(c() / "out" / "readme.txt"), "new text");
  EXPECT_TRUE(fs::exists(c() / "out" / "docs" / "guide.txt"));
}

// A read-only archive is refused as COPY refuses a read-only target (its
// owner may not write it, whoever runs the program), with the line of an
// archive that cannot be opened for writing; once writable it updates.
TEST_F(ZipTest, AReadOnlyArchiveIsLeftAsItWas) {
  Run("pkzip -rp TEST *.*");
  Run("attrib +r TEST.ZIP");
  const fs::path archive = c() / "work" / "TEST.ZIP";
  const std::string old_archive = Read(archive);
  const fs::perms old_mode = fs::status(archive).permissions();
  const auto names = [this] {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(c() / "work"))
      found.insert(entry.path().filename());
    return found;
  };
  const std::set<std::string> before = names();
  File(c() / "work" / "readme.txt", "new text");
  EXPECT_EQ(
      Shown("pkzip -p TEST readme.txt"),
      (Lines{" Updating ZIP: TEST.ZIP", "  Adding: readme.txt", "TEST.ZIP: Permission denied"}));
  EXPECT_TRUE(Read(archive) == old_archive) << "the archive was changed";
  EXPECT_EQ(fs::status(archive).permissions(), old_mode);
  EXPECT_EQ(names(), before);

  Run("attrib -r TEST.ZIP");
  EXPECT_EQ(Shown("pkzip -p TEST readme.txt"),
            (Lines{" Updating ZIP: TEST.ZIP", "  Adding: readme.txt"}));
  EXPECT_TRUE(Read(archive) != old_archive) << "the archive was not updated";
}

// However the writing of an archive ends short, the archive that was there
// is as it was, byte for byte, no other file is left beside it, and a new
// archive is not made at all.
TEST_F(ZipTest, AnArchiveWriteEndedShortLeavesTheOldArchiveWhole) {
  struct Case {
    const char* name;
    bool update;
    bool ctrl_c;  // otherwise the disk is full
    Lines last;   // the rows PKZIP ends with
  };
  const Case cases[] = {
      {"full disk, new", false, false, {"ARC.ZIP: Write error: No space left on device"}},
      {"full disk, update", true, false, {"ARC.ZIP: Write error: No space left on device"}},
      {"Ctrl-C, new", false, true, {"  Adding: noise.bin", "^C"}},
      {"Ctrl-C, update", true, true, {"  Adding: noise.bin", "^C"}},
  };
  std::string noise(256 * 1024, '\0');  // does not deflate
  std::uint32_t seed = 7;
  for (char& byte : noise) {
    seed = seed * 1103515245 + 12345;
    byte = static_cast<char>(seed >> 24);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string directory = "SHORT" + std::to_string(&c - cases);
    const fs::path here = this->c() / directory;
    File(here / "noise.bin", noise);
    File(here / "small.txt", "a small file");
    Run("cd \\" + directory);
    if (c.update) Run("pkzip ARC small.txt");
    const std::string old_archive = c.update ? Read(here / "ARC.ZIP") : std::string();
    ASSERT_EQ(c.update, !old_archive.empty());
    const auto names = [&here] {
      std::set<std::string> found;
      for (const auto& entry : fs::directory_iterator(here)) found.insert(entry.path().filename());
      return found;
    };
    const std::set<std::string> before = names();
    if (c.ctrl_c) {
      keys().AfterLooks(20).Press("\x03");  // while the archive is written
    } else {
      host_.room = 1000;
    }
    host_.written.clear();
    const Lines shown = Shown("pkzip ARC noise.bin");
    host_.room.reset();
    EXPECT_EQ(names(), before);
    if (c.update) {
      EXPECT_EQ(Read(here / "ARC.ZIP"), old_archive);
    }
    ASSERT_GE(shown.size(), c.last.size());
    EXPECT_EQ(Lines(shown.end() - static_cast<std::ptrdiff_t>(c.last.size()), shown.end()), c.last);
    // The archive's writer had been asked for: it was being written when it
    // stopped.
    ASSERT_EQ(host_.written.size(), 1u);
    EXPECT_EQ(host_.written[0].path.filename(), "ARC.ZIP");
  }
}

TEST_F(ZipTest, NoEntryLandsOutsideTheTarget) {
  HandMadeZip zip;
  zip.Add("../evil.txt", "up");
  zip.Add("/abs.txt", "root");
  zip.Add("..\\evil2.txt", "up");
  zip.Add("ok/../../up.txt", "up");
  zip.Add("C:\\dos.txt", "drive");
  zip.Add("link", "/etc/passwd", 0120777);
  zip.Add("trap/x.txt", "through a link");
  zip.Add("fine/./ok.txt", "fine");
  File(c() / "bad.zip", zip.Bytes());
  Run("md \\target");
  Run("md \\elsewhere");
  fs::create_directory_symlink(c() / "elsewhere", c() / "target" / "trap");
  Run("cd \\target");
  const Lines shown = Shown("Pkunzip -d \\bad.zip");
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(
      Lines(shown.begin(), shown.begin() + 8),
      (Lines{" Searching ZIP: \\BAD.ZIP", "   Skipping: ../evil.txt (outside the target directory)",
             "   Skipping: /abs.txt (outside the target directory)",
             "   Skipping: ..\\evil2.txt (outside the target directory)",
             "   Skipping: ok/../../up.txt (outside the target directory)",
             "   Skipping: C:\\dos.txt (outside the target directory)",
             "   Skipping: link (a symbolic link)", " Extracting: trap/x.txt"}));
  EXPECT_EQ(shown[8].rfind("   Skipping: trap/x.txt (", 0), 0u) << shown[8];
  EXPECT_EQ(shown[9], " Extracting: fine/./ok.txt");
  EXPECT_EQ(Read(c() / "target" / "fine" / "ok.txt"), "fine");
  EXPECT_TRUE(fs::is_empty(c() / "elsewhere"));
  EXPECT_FALSE(fs::exists(c() / "evil.txt"));
  EXPECT_FALSE(fs::exists(c() / "up.txt"));
  EXPECT_FALSE(fs::exists(c() / "target" / "link"));
}

TEST_F(ZipTest, ADamagedEntryFailsItsTest) {
  HandMadeZip zip;
  zip.Add("a.txt", "all good");
  zip.Add("b.txt", "will be damaged");
  std::string bytes = zip.Bytes();
  bytes[bytes.find("damaged")] = 'D';
  File(c() / "hurt.zip", bytes);
  const Lines shown = Shown("pkzip -vt \\hurt");
  EXPECT_EQ(shown.back(), "Errors were found in \\HURT.ZIP.");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "    Testing: a.txt   OK"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "    Testing: b.txt   OK"), shown.end());
}

// PKZIP packs at its normal level; -ex asks for its most, which takes text
// a little smaller. Both unpack to the same bytes.
TEST_F(ZipTest, TheNormalLevelUnlessExAsksForTheMost) {
  std::string text;
  std::uint32_t seed = 12345;
  const char* const words[] = {"disk ", "drive ", "copy ",    "tree ",    "file ",   "batch ",
                               "the ",  "of ",    "archive ", "sector\n", "prompt ", "volume "};
  while (text.size() < 200000) {
    seed = seed * 1103515245 + 12345;
    text += words[(seed >> 16) % std::size(words)];
  }
  File(c() / "words" / "words.txt", text);
  Run("cd \\words");
  std::map<std::string, std::uint64_t> packed;
  for (const std::string& level : {std::string(), std::string(" -en"), std::string(" -ex")}) {
    const std::string name = "L" + std::to_string(packed.size()) + ".ZIP";
    Run("pkzip" + level + " " + name + " words.txt");
    std::string error;
    const auto reader = host_.utilities.OpenZip(c() / "words" / name, error);
    ASSERT_NE(reader, nullptr) << error;
    ASSERT_EQ(reader->Entries().size(), 1u);
    EXPECT_EQ(reader->Entries()[0].method, 8) << level;  // deflated
    packed[level] = reader->Entries()[0].compressed_size;
    EXPECT_EQ(Shown("pkunzip -t " + name).back(),
              "No errors detected in compressed data of " + name + ".");
  }
  EXPECT_EQ(packed[""], packed[" -en"]);
  EXPECT_LT(packed[" -ex"], packed[""]);
  ExpectScreens({
      {"pkzip -e L.ZIP words.txt", {"Invalid switch - -e"}},
      {"pkzip -ey L.ZIP words.txt", {"Invalid switch - -ey"}},
      {"pkzip -xe L.ZIP words.txt", {"Invalid switch - -xe"}},
  });
}

// An extraction never writes over the archive it reads; an entry that is
// damaged leaves the file it would replace as it was (-o asks nothing); no
// entry lands under a DOS device name.
TEST_F(ZipTest, AnExtractionLosesNoFile) {
  HandMadeZip zip;
  zip.Add("self.zip", "an entry named as its archive");
  zip.Add("good.txt", "new good");
  zip.Add("bad.txt", "new but damaged");
  zip.Add("NUL.TXT", "into a device");
  zip.Add("con/inside.txt", "below a device");
  std::string bytes = zip.Bytes();
  bytes[bytes.find("damaged")] = 'D';
  Run("md \\x");
  File(c() / "x" / "self.zip", bytes);
  File(c() / "x" / "good.txt", "old good");
  File(c() / "x" / "bad.txt", "old bad");
  Run("cd \\x");
  const Lines shown = Shown("pkunzip -d -o self.zip");
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(Lines(shown.begin(), shown.begin() + 4),
            (Lines{" Searching ZIP: SELF.ZIP", "   Skipping: self.zip (the archive being read)",
                   " Extracting: good.txt", " Extracting: bad.txt"}));
  EXPECT_EQ(shown[4].rfind("   Skipping: bad.txt (", 0), 0u) << shown[4];
  EXPECT_EQ(shown[5], "   Skipping: NUL.TXT (a DOS device name)");
  EXPECT_EQ(shown[6], "   Skipping: con/inside.txt (a DOS device name)");
  EXPECT_EQ(Read(c() / "x" / "self.zip"), bytes);
  EXPECT_EQ(Read(c() / "x" / "good.txt"), "new good");
  EXPECT_EQ(Read(c() / "x" / "bad.txt"), "old bad");
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(c() / "x"))
    names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"bad.txt", "good.txt", "self.zip"}));
}

// The space that counts is that of the target's own file system, which may
// be smaller than its drive's (here "mnt" stands for such a mount).
TEST_F(ZipTest, AnEntryTooLargeForTheTargetsFileSystemIsSkipped) {
  Run("pkzip -rp TEST *.*");
  Run("md \\mnt");
  host_.free_bytes[c() / "mnt"] = 6;
  Run("cd \\mnt");
  EXPECT_EQ(
      Shown("pkunzip \\work\\test readme.txt guide.txt"),
      (Lines{" Searching ZIP: \\WORK\\TEST.ZIP",
             "   Skipping: readme.txt (too large for the drive)", " Extracting: docs/guide.txt"}));
  EXPECT_FALSE(fs::exists(c() / "mnt" / "readme.txt"));
  EXPECT_EQ(Read(c() / "mnt" / "guide.txt"), "guide");
}

// A tree of more directories than a walk first makes room for.
TEST_F(ZipTest, AWideTreeIsArchivedWhole) {
  for (int i = 0; i < 1100; ++i) File(c() / "wide" / ("d" + std::to_string(i)) / "f.txt", "f");
  Run("cd \\wide");
  Run("pkzip -rp WIDE *.*");
  const Lines listed = Shown("pkzip -v WIDE");
  EXPECT_EQ(listed.back().substr(listed.back().find_last_not_of("0123456789") + 1), "1100");
}

TEST_F(ZipTest, Answers) {
  File(c() / "work" / "plain.zip", "this is no archive");
  ExpectScreens({
      {"pkzip", {"Usage: PKZIP [-r] [-p] [-v[t]] zipfile [file...]"}},
      {"Pkunzip -d ", {"Usage: PKUNZIP [-d] [-o] [-t] [-v] zipfile [directory\\] [file...]"}},
      {"pkzip -v NOTHERE", {"ZIP file not found - NOTHERE.ZIP"}},
      {"Pkunzip -d NOTHERE.ZIP", {"ZIP file not found - NOTHERE.ZIP"}},
      {"pkzip -vt empty", {"ZIP file not found - EMPTY.ZIP"}},
      {"pkzip -x TEST", {"Invalid switch - -x"}},
      {"pkzip -rp TEST *.none", {"Nothing to do!"}},
      {"pkunzip -d plain.zip", {"PLAIN.ZIP: Not a zip archive"}},
      {"pkzip nul", {"NUL.ZIP: a DOS device name"}},
      {"pkzip -rp \\tmp\\Prn.Zip *.*", {"\\TMP\\PRN.ZIP: a DOS device name"}},
      {"pkunzip Aux.zip", {"ZIP file not found - AUX.ZIP"}},
  });
  EXPECT_FALSE(fs::exists(c() / "work" / "TEST.ZIP"));
}

}  // namespace
}  // namespace vk::test
