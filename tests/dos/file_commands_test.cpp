// MD, RD, CD, COPY, DEL and REN on directories the tests make: what each
// does to the files and what it shows, its DOS messages included.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>

#include "console/cp437.hpp"
#include "dos_fixture.hpp"

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

class FileCommandsTest : public DosFixture {};

TEST_F(FileCommandsTest, MakeAndRemoveDirectoriesWithTheirMessages) {
  File(c() / "full" / "inside.txt", "x");
  File(c() / "plain.txt", "x");
  const std::vector<std::pair<std::string, Lines>> steps = {
      {"MD newdir", {}},
      {"MD newdir", {"Unable to create directory"}},
      {"MD NEWDIR", {"Unable to create directory"}},  // the same name in another case
      {"MD ", {"Required parameter missing"}},
      {"MD nothere\\below", {"Unable to create directory"}},
      {"MD a*b", {"Unable to create directory"}},
      {"MD Q:\\x", {"Invalid drive specification"}},
      {"MD newdir\\inner", {}},
      {"RD newdir", {"Invalid path, not directory, or directory not empty"}},
      {"RD newdir\\inner", {}},
      {"RD NewDir", {}},
      {"RD newdir", {"Invalid path, not directory, or directory not empty"}},
      {"RD plain.txt", {"Invalid path, not directory, or directory not empty"}},
      {"RD full", {"Invalid path, not directory, or directory not empty"}},
      {"RD ", {"Required parameter missing"}},
  };
  for (const auto& [line, rows] : steps) EXPECT_EQ(Shown(line), rows) << line;
  EXPECT_FALSE(fs::exists(c() / "newdir"));
  EXPECT_TRUE(fs::exists(c() / "full" / "inside.txt"));
}

TEST_F(FileCommandsTest, TheCurrentDirectoryCannotBeRemoved) {
  Directory(c() / "here");
  Run("cd here");
  EXPECT_EQ(Shown("rd \\here"), Lines{"Attempt to remove current directory - C:\\here"});
  EXPECT_TRUE(fs::exists(c() / "here"));
}

TEST_F(FileCommandsTest, ChangeDirectoryFromTheRootUpAndBack) {
  Directory(c() / "DOS" / "Sub");
  Directory(c() / "Program Files");
  const std::vector<std::pair<std::string, Lines>> steps = {
      {"Cd\\DOS", {}},
      {"cd", {"C:\\DOS"}},
      {"cd sub", {}},  // any case: the host spells it Sub
      {"Cd", {"C:\\DOS\\Sub"}},
      {"cd..", {}},
      {"cd", {"C:\\DOS"}},
      {"Cd\\", {}},  // the drive's root
      {"cd", {"C:\\"}},
      {"cd progra~1", {}},  // by the alias
      {"cd", {"C:\\Program Files"}},
      {"cd \\", {}},
      {"cd program files", {}},  // a long name with its blank, no quotes
      {"cd", {"C:\\Program Files"}},
      {"cd \\nothere", {"Invalid directory"}},
      {"cd ..\\..\\..", {"Invalid directory"}},
      {"cd Q:\\", {"Invalid drive specification"}},
      {"cd", {"C:\\Program Files"}},
  };
  for (const auto& [line, rows] : steps) EXPECT_EQ(Shown(line), rows) << line;
  EXPECT_EQ(fs::current_path(), c() / "Program Files");
}

TEST_F(FileCommandsTest, DriveChangeOutlastsTheLineAndEachDriveKeepsItsDirectory) {
  Directory(d() / "work");
  Directory(c() / "tools");
  Run("cd tools");
  Run("cd d:\\work");  // D:'s own directory; C: stays current
  EXPECT_EQ(Shown("cd"), Lines{"C:\\tools"});
  EXPECT_EQ(fs::current_path(), c() / "tools");
  EXPECT_EQ(Shown("d:"), Lines{});
  EXPECT_EQ(fs::current_path(), d() / "work");
  // A later line, and a later run of the layer, are still on D:.
  EXPECT_EQ(Shown("cd"), Lines{"D:\\work"});
  EXPECT_EQ(Shown("cd c:"), Lines{"C:\\tools"});
  EXPECT_EQ(Shown("Q:"), Lines{"Invalid drive specification"});
  EXPECT_EQ(Shown("cd"), Lines{"D:\\work"});
  EXPECT_EQ(Shown("C:"), Lines{});
  EXPECT_EQ(fs::current_path(), c() / "tools");
}

TEST_F(FileCommandsTest, CopyOneFileKeepingItsDate) {
  File(c() / "a.txt", "alpha\n", 1995, 5, 6, 7, 8);
  EXPECT_EQ(Shown("Copy a.txt b.txt"), Lines{"        1 file(s) copied"});
  EXPECT_EQ(Read(c() / "b.txt"), "alpha\n");
  EXPECT_EQ(fs::last_write_time(c() / "b.txt"), fs::last_write_time(c() / "a.txt"));
}

TEST_F(FileCommandsTest, CopyAnswersItsFailuresAndCountsNothingCopied) {
  File(c() / "a.txt", "alpha\n");
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"Copy a.txt", {"File cannot be copied onto itself", "        0 file(s) copied"}},
      {"Copy a.txt A.TXT", {"File cannot be copied onto itself", "        0 file(s) copied"}},
      {"Copy nothere.txt x.txt", {"File not found - nothere.txt", "        0 file(s) copied"}},
      {"Copy a.txt nodir\\x.txt", {"Path not found", "        0 file(s) copied"}},
      {"Copy a.txt q:", {"Invalid drive specification", "        0 file(s) copied"}},
      {"Copy  ", {"Required parameter missing"}},
      {"Copy a.txt b.txt c.txt", {"Too many parameters"}},
      {"Copy /Z a.txt b.txt", {"Invalid switch - /Z"}},
  };
  for (const auto& [line, rows] : cases) EXPECT_EQ(Shown(line), rows) << line;
  EXPECT_FALSE(fs::exists(c() / "x.txt"));
  EXPECT_FALSE(fs::exists(c() / "b.txt"));
}

TEST_F(FileCommandsTest, CopyAsksBeforeReplacingAFile) {
  File(c() / "a.txt", "new");
  File(c() / "b.txt", "old");
  keys().After(1).Type("n");
  EXPECT_EQ(Shown("copy a.txt b.txt"),
            (Lines{"Overwrite C:\\b.txt (Yes/No/All)? N", "        0 file(s) copied"}));
  EXPECT_EQ(Read(c() / "b.txt"), "old");
  keys().After(1).Type("x").After(1).Type("y");  // a key that is not an answer is passed over
  EXPECT_EQ(Shown("copy a.txt b.txt"),
            (Lines{"Overwrite C:\\b.txt (Yes/No/All)? Y", "        1 file(s) copied"}));
  EXPECT_EQ(Read(c() / "b.txt"), "new");
  File(c() / "b.txt", "old");
  EXPECT_EQ(Shown("copy /y a.txt b.txt"), Lines{"        1 file(s) copied"});
  EXPECT_EQ(Read(c() / "b.txt"), "new");
}

// A source that cannot be read (here a named pipe, which is never opened)
// leaves the file it was to replace as it was, with COPY and XCOPY alike;
// no command asks the host to open it.
TEST_F(FileCommandsTest, ASourceThatCannotBeReadLeavesTheTargetAlone) {
  ASSERT_EQ(mkfifo((c() / "pipe.txt").c_str(), 0600), 0);
  File(c() / "keep.txt", "kept");
  File(d() / "pipe.txt", "kept too");
  EXPECT_EQ(Shown("copy /y pipe.txt keep.txt"),
            (Lines{"Access denied", "        0 file(s) copied"}));
  EXPECT_EQ(Read(c() / "keep.txt"), "kept");
  EXPECT_EQ(Shown("xcopy /y pipe.txt d:\\"), (Lines{"Reading source file(s)...", "pipe.txt",
                                                    "Access denied", "        0 File(s) copied"}));
  EXPECT_EQ(Read(d() / "pipe.txt"), "kept too");
  EXPECT_EQ(Shown("find \"x\" pipe.txt"), (Lines{"Access denied"}));
  for (const OpenedFile& opened : host_.opened) EXPECT_NE(opened.type, fs::file_type::fifo);
}

TEST_F(FileCommandsTest, CopyWildcardsIntoADirectoryAndJoinSourcesIntoOneFile) {
  File(c() / "one.txt", "1\n");
  File(c() / "two.txt", "2\n");
  File(c() / "a long name.text", "long\n");
  File(c() / ".secret.txt", "hidden\n");
  Directory(d() / "box");
  EXPECT_EQ(Shown("copy *.txt d:\\box"), (Lines{"one.txt", "two.txt", "        2 file(s) copied"}));
  EXPECT_EQ(Read(d() / "box" / "two.txt"), "2\n");
  EXPECT_FALSE(fs::exists(d() / "box" / ".secret.txt"));  // hidden files are not copied
  EXPECT_EQ(Shown("copy ALONGN~1.TEX d:"), Lines{"        1 file(s) copied"});
  EXPECT_EQ(Read(d() / "a long name.text"), "long\n");  // the copy keeps the long name
  EXPECT_EQ(Shown("copy one.txt+two.txt both.txt"),
            (Lines{"one.txt", "two.txt", "        1 file(s) copied"}));
  EXPECT_EQ(Read(c() / "both.txt"), "1\n2\n");
  EXPECT_EQ(Shown("copy both.txt + one.txt"),
            (Lines{"both.txt", "one.txt", "        1 file(s) copied"}));
  EXPECT_EQ(Read(c() / "both.txt"), "1\n2\n1\n");
  EXPECT_EQ(Shown("copy *.txt *.bak"),
            (Lines{"both.txt", "one.txt", "two.txt", "        3 file(s) copied"}));
  EXPECT_EQ(Read(c() / "two.bak"), "2\n");
}

// A name a pattern makes stands for the file of that name in any case: one
// that was there, or one the same command made a moment before.
TEST_F(FileCommandsTest, APatternsNamesFindTheFilesThereAndThoseTheCopyMade) {
  File(c() / "src" / "Note.txt", "first\n");
  File(c() / "src" / "Old.txt", "new old\n");
  File(c() / "src" / "note.txt", "second\n");
  File(d() / "box" / "OLD.BAK", "was here\n");
  EXPECT_EQ(Shown("copy /y src\\*.txt d:\\box\\*.bak"),
            (Lines{"Note.txt", "Old.txt", "note.txt", "        3 file(s) copied"}));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(d() / "box"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Note.bak", "OLD.BAK"}));
  EXPECT_EQ(Read(d() / "box" / "Note.bak"), "second\n");
  EXPECT_EQ(Read(d() / "box" / "OLD.BAK"), "new old\n");
}

// Ctrl-C stops a copy between two blocks; no half-written copy is left.
TEST_F(FileCommandsTest, CtrlCStopsACopyAndRemovesWhatWasWritten) {
  File(c() / "big.bin", std::string(300 * 1024, 'b'));
  keys().Type("\x03");
  EXPECT_EQ(Shown("copy big.bin half.bin"), Lines{"^C"});
  EXPECT_FALSE(fs::exists(c() / "half.bin"));
  EXPECT_TRUE(keys().Empty());
}

// A copy onto a file that fails or is stopped on the way (Ctrl-C, a full
// disk) leaves the old file whole and no partial file beside it; so does a
// join, and an append onto the first source is cut back.
TEST_F(FileCommandsTest, AFailedOrInterruptedOverwriteKeepsTheOldFile) {
  File(c() / "big.bin", std::string(300 * 1024, 'b'));
  File(c() / "old.bin", "old");
  const auto names = [this] {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(c())) found.insert(entry.path().filename());
    return found;
  };
  const std::set<std::string> before = names();
  keys().Type("\x03");
  EXPECT_EQ(Shown("copy /y big.bin old.bin"), Lines{"^C"});
  EXPECT_EQ(Read(c() / "old.bin"), "old");
  EXPECT_EQ(names(), before);

  host_.room = 100 * 1024;
  EXPECT_EQ(Shown("copy /y big.bin old.bin"),
            (Lines{"Write fault - big.bin", "        0 file(s) copied"}));
  EXPECT_EQ(Read(c() / "old.bin"), "old");
  EXPECT_EQ(Shown("copy old.bin+big.bin joined.bin"),
            (Lines{"old.bin", "big.bin", "Write fault - big.bin", "        0 file(s) copied"}));
  EXPECT_EQ(Shown("copy old.bin+big.bin"),
            (Lines{"old.bin", "big.bin", "Write fault - big.bin", "        0 file(s) copied"}));
  EXPECT_EQ(Read(c() / "old.bin"), "old");
  EXPECT_EQ(names(), before);
}

// NUL, CON and the ports, in any case, with an extension or a colon, in any
// directory, are devices and never files; a host file of such a name is
// left alone.
TEST_F(FileCommandsTest, DeviceNamesAreDevicesNotFiles) {
  File(c() / "a.txt", "alpha\r\nbeta\r\n");
  File(c() / "Nul.txt", "keep");
  Directory(c() / "sub");
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"copy a.txt nul", {"        1 file(s) copied"}},
      {"copy a.txt NUL.TXT", {"        1 file(s) copied"}},
      {"copy a.txt sub\\Nul", {"        1 file(s) copied"}},
      {"copy a.txt nul:", {"        1 file(s) copied"}},
      {"copy a.txt c:\\sub\\nul.dat", {"        1 file(s) copied"}},
      {"copy a.txt prn", {"Write fault error writing device PRN", "        0 file(s) copied"}},
      {"copy a.txt LPT1:", {"Write fault error writing device LPT1", "        0 file(s) copied"}},
      {"copy a.txt com3.log",
       {"Write fault error writing device COM3", "        0 file(s) copied"}},
      {"copy a.txt Aux", {"Write fault error writing device AUX", "        0 file(s) copied"}},
      {"copy a.txt con", {"alpha", "beta", "        1 file(s) copied"}},
      {"copy a.txt+a.txt nul", {"a.txt", "a.txt", "        1 file(s) copied"}},
      {"copy *.txt nul", {"Nul.txt", "a.txt", "        2 file(s) copied"}},
      {"copy nul empty.txt", {"        1 file(s) copied"}},
      {"copy aux x.txt", {"Read fault error reading device AUX", "        0 file(s) copied"}},
      {"xcopy a.txt nul", {"Reading source file(s)...", "a.txt", "        1 File(s) copied"}},
      {"xcopy a.txt sub\\LPT2",
       {"Reading source file(s)...", "a.txt", "Write fault error writing device LPT2",
        "        0 File(s) copied"}},
      {"xcopy nul sub", {"File not found - nul", "        0 File(s) copied"}},
      {"type nul", {}},
      {"type nul.txt", {}},
      {"type com1", {"Read fault error reading device COM1"}},
      {"find /c \"a\" nul", {"", "---------- NUL: 0"}},
      {"del nul", {"Access denied"}},
      {"del sub\\Con.txt", {"Access denied"}},
      {"md nul", {"Unable to create directory"}},
      {"md sub\\aux.dir", {"Unable to create directory"}},
      {"dir /b n*", {"Nul.txt"}},  // a host file of a device's name is still listed
  };
  for (const auto& [line, rows] : cases) EXPECT_EQ(Shown(line), rows) << line;
  EXPECT_EQ(Read(c() / "Nul.txt"), "keep");
  EXPECT_EQ(Read(c() / "empty.txt"), "");
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(c()))
    files.insert(entry.path().lexically_relative(c()));
  EXPECT_EQ(files, (std::set<std::string>{"Nul.txt", "a.txt", "empty.txt", "sub"}));
}

// COPY CON reads the keyboard a line at a time, echoing, until a line that
// holds Ctrl-Z (or F6) is entered; Ctrl-C leaves no file.
TEST_F(FileCommandsTest, CopyConReadsTheKeyboardUntilCtrlZ) {
  keys().Line("hello").Type("wor").Press("\x1a").Type("ld").Enter();
  EXPECT_EQ(Shown("copy con new.txt"), (Lines{"hello", "wor^Z", "        1 file(s) copied"}));
  EXPECT_EQ(Read(c() / "new.txt"), "hello\r\nwor");
  keys().Type("ab").Press("\b").Press(std::string("\0@", 2)).Enter();  // F6
  EXPECT_EQ(Shown("copy con short.txt"), (Lines{"a^Z", "        1 file(s) copied"}));
  EXPECT_EQ(Read(c() / "short.txt"), "a");
  keys().Line("kept?").Type("abc").Press("\x03");
  EXPECT_EQ(Shown("copy con gone.txt"), (Lines{"kept?", "abc^C"}));
  EXPECT_FALSE(fs::exists(c() / "gone.txt"));
  std::set<std::string> files;  // and nothing half made
  for (const auto& entry : fs::directory_iterator(c())) files.insert(entry.path().filename());
  EXPECT_EQ(files, (std::set<std::string>{"new.txt", "short.txt"}));
  EXPECT_TRUE(keys().Empty());
}

TEST_F(FileCommandsTest, DeleteFilesAskingFirstForAllOfThem) {
  File(c() / "a.txt", "a");
  File(c() / "b.doc", "b");
  File(c() / "keep.txt", "k");
  File(c() / ".hidden", "h");
  Directory(c() / "sub");
  fs::permissions(c() / "keep.txt",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(Shown("Del a.txt"), Lines{});
  EXPECT_FALSE(fs::exists(c() / "a.txt"));
  EXPECT_EQ(Shown("Del a.txt"), Lines{"File not found"});
  EXPECT_EQ(Shown("Del "), Lines{"Required parameter missing"});
  EXPECT_EQ(Shown("Del keep.txt"), Lines{"Access denied"});
  EXPECT_TRUE(fs::exists(c() / "keep.txt"));

  keys().Line("n");
  EXPECT_EQ(Shown("del *.*"),
            (Lines{"All files in directory will be deleted!", "Are you sure (Y/N)?n"}));
  EXPECT_TRUE(fs::exists(c() / "b.doc"));
  keys().Line("maybe").Line("Y");  // asked again until Y or N
  EXPECT_EQ(Shown("del *.*"),
            (Lines{"All files in directory will be deleted!", "Are you sure (Y/N)?maybe",
                   "Are you sure (Y/N)?Y", "Access denied"}));
  EXPECT_FALSE(fs::exists(c() / "b.doc"));
  EXPECT_TRUE(fs::exists(c() / "keep.txt"));  // read-only
  EXPECT_TRUE(fs::exists(c() / ".hidden"));   // hidden files are not matched
  EXPECT_TRUE(fs::exists(c() / "sub"));
}

// DOS asks before a pattern that, in 8.3 form, is ? in every place: what
// follows a * in its part does not count, so "*x.*" takes every name.
TEST_F(FileCommandsTest, DeleteAsksFirstForEveryPatternThatTakesAllNames) {
  struct Row {
    const char* pattern;
    bool asks;
  };
  const Row rows[] = {
      {"*.*", true},          {"*x.*", true}, {"**.*", true},   {"?*.*", true},  {"*.???", true},
      {"????????.???", true}, {"*", true},    {"*.txt", false}, {"a*.*", false}, {"*.?", false},
      {"????????.??", false}, {"*.", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pattern);
    File(c() / "a.txt", "a");
    File(c() / "b.doc", "b");
    File(c() / "noext", "n");
    if (row.asks) keys().Line("n");
    const Lines shown = Shown(std::string("del ") + row.pattern);
    if (row.asks) {
      EXPECT_EQ(shown, (Lines{"All files in directory will be deleted!", "Are you sure (Y/N)?n"}));
      EXPECT_TRUE(fs::exists(c() / "a.txt") && fs::exists(c() / "b.doc") &&
                  fs::exists(c() / "noext"));
    } else {
      EXPECT_TRUE(shown.empty() || shown.front() != "All files in directory will be deleted!");
      EXPECT_TRUE(fs::exists(c() / "b.doc"));  // no pattern here takes it
    }
  }
}

// Ctrl-C at a question that reads a line stops the command there, as DOS
// does: nothing is deleted, and TIME asks no more.
TEST_F(FileCommandsTest, CtrlCAtALineQuestionStopsTheCommand) {
  File(c() / "a.txt", "a");
  keys().Type("y").Press("\x03");
  EXPECT_EQ(Shown("del *.*"),
            (Lines{"All files in directory will be deleted!", "Are you sure (Y/N)?y^C"}));
  EXPECT_TRUE(fs::exists(c() / "a.txt"));
  keys().Type("25").Press("\x03");
  EXPECT_EQ(Shown("time"), (Lines{"Current time is 10:00:00.00a", "Enter new time: 25^C"}));
  EXPECT_TRUE(keys().Empty());
}

TEST_F(FileCommandsTest, DeleteADirectorysFilesByNamingTheDirectory) {
  File(c() / "sub" / "x.txt", "x");
  File(c() / "sub" / "y.txt", "y");
  keys().Line("y");
  EXPECT_EQ(Shown("del sub"),
            (Lines{"All files in directory will be deleted!", "Are you sure (Y/N)?y"}));
  EXPECT_TRUE(fs::is_empty(c() / "sub"));
}

// A rename never replaces a file: a name another file has (in any case), or
// that an earlier rename of the same command gave, fails for that file with
// DOS's message and both files stay.
TEST_F(FileCommandsTest, ARenameNeverReplacesAFile) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"r1.log", "1"},  {"r2.log", "2"},  {"r3.log", "3"},   {"d1.txt", "d1"}, {"d2.txt", "d2"},
      {"one.txt", "o"}, {"ONE.bak", "O"}, {"Case.txt", "c"}, {"keep.doc", "k"}};
  for (const auto& [name, content] : files) File(c() / name, content);
  const std::string duplicate = "Duplicate file name or file not found";
  const std::vector<std::pair<std::string, Lines>> steps = {
      {"ren *.log all.log", {duplicate, duplicate}},
      {"ren d?.txt ?.txt", {duplicate}},
      {"ren one.txt one.BAK", {duplicate}},  // ONE.bak in another case
      {"ren keep.doc ALL.LOG", {duplicate}},
      {"ren Case.txt CASE.TXT", {}},  // only its own case changes
      {"ren keep.doc nul", {"Access denied"}},
      {"ren nul.txt x.txt", {"Access denied"}},
  };
  for (const auto& [line, rows] : steps) EXPECT_EQ(Shown(line), rows) << line;
  const std::map<std::string, std::string> expected = {
      {"all.log", "1"}, {"r2.log", "2"},  {"r3.log", "3"},   {"d.txt", "d1"},  {"d2.txt", "d2"},
      {"one.txt", "o"}, {"ONE.bak", "O"}, {"CASE.TXT", "c"}, {"keep.doc", "k"}};
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::directory_iterator(c()))
    found[entry.path().filename()] = Read(entry.path());
  EXPECT_EQ(found, expected);
}

// A name without wildcards names one file: the exact spelling, else the one
// match in any case; several case variants and no exact one make every
// command refuse the name, and wildcards still take them all.
TEST_F(FileCommandsTest, APlainNameNamesOneFileOfItsCaseVariants) {
  for (const char* name : {"Foo.txt", "foo.txt", "FOO.TXT"}) File(c() / name, name);
  File(c() / "other.txt", "o");
  Directory(d() / "x");
  const std::string ambiguous = "Name is ambiguous: several files differ only in case";
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"del foo.TXT", {ambiguous}},
      {"copy fOO.txt d:\\x", {ambiguous, "        0 file(s) copied"}},
      {"copy other.txt Foo.TXT", {ambiguous, "        0 file(s) copied"}},
      {"xcopy Foo.Txt d:\\x", {ambiguous, "        0 File(s) copied"}},
      {"dir /b foo.txt", {"FOO.TXT", "Foo.txt", "foo.txt"}},  // a listing shows them all
      {"attrib +r fOo.txt", {ambiguous}},
      {"ren foO.txt bar.txt", {ambiguous}},
      {"type fOO.TXT", {ambiguous}},
      {"del foo.txt", {}},  // exactly this one
      {"copy FOO.TXT d:\\x", {"        1 file(s) copied"}},
      {"copy /y *.txt d:\\x", {"FOO.TXT", "Foo.txt", "other.txt", "        3 file(s) copied"}},
  };
  for (const auto& [line, rows] : cases) EXPECT_EQ(Shown(line), rows) << line;
  EXPECT_FALSE(fs::exists(c() / "foo.txt"));
  EXPECT_EQ(Read(c() / "Foo.txt"), "Foo.txt");
  EXPECT_EQ(Read(c() / "FOO.TXT"), "FOO.TXT");
  EXPECT_EQ(Read(c() / "other.txt"), "o");
  EXPECT_TRUE((fs::status(c() / "Foo.txt").permissions() & fs::perms::owner_write) !=
              fs::perms::none);
  std::set<std::string> copied;
  for (const auto& entry : fs::directory_iterator(d() / "x"))
    copied.insert(entry.path().filename());
  EXPECT_EQ(copied, (std::set<std::string>{"FOO.TXT", "Foo.txt", "other.txt"}));
}

// Host names DOS could not spell (< > | ? " a line end, bytes that are not
// UTF-8) are copied keeping them, and every command reaches such a file by
// the alias the listing shows.
TEST_F(FileCommandsTest, FilesWithNamesDosCannotSpellAreReachedByTheirAliases) {
  struct Named {
    std::string host_name, content, alias;  // the alias as DIR shows it
  };
  const std::vector<Named> files = {{"a<b>.txt", "angle", "A_B_~1.TXT"},
                                    {"q?.txt", "question", "Q_~1.TXT"},
                                    {"nl\n.txt", "line end", "NL_~1.TXT"},
                                    {"\xff\xfe.txt", "not utf-8", "__~1.TXT"},
                                    {"p|\"q\".txt", "bar and quotes", "P__Q_~1.TXT"}};
  for (const Named& file : files) File(c() / file.host_name, file.content);
  Directory(d() / "all");
  EXPECT_EQ(Shown("copy *.txt d:\\all").back(), "        5 file(s) copied");
  for (const Named& file : files) EXPECT_EQ(Read(d() / "all" / file.host_name), file.content);
  const Lines listing = Shown("dir");
  for (const Named& file : files) {
    const std::size_t dot = file.alias.find('.');
    const std::string columns = file.alias.substr(0, dot) + std::string(9 - dot, ' ') + "TXT";
    EXPECT_TRUE(std::any_of(listing.begin(), listing.end(), [&](const std::string& row) {
      return row.starts_with(columns);
    })) << columns;
  }
  for (const Named& file : files) {
    const std::string& alias = file.alias;
    const std::string& name = file.host_name;
    const std::string& content = file.content;
    EXPECT_EQ(Shown("type " + alias), Lines{content}) << alias;
    EXPECT_EQ(Shown("copy /y " + alias + " d:\\one.txt"), Lines{"        1 file(s) copied"})
        << alias;
    EXPECT_EQ(Read(d() / "one.txt"), content) << alias;
    EXPECT_EQ(Shown("find /c \"e\" " + alias).size(), 2u) << alias;
    EXPECT_EQ(Shown("attrib +r " + alias), Lines{}) << alias;
    EXPECT_EQ(Shown("attrib -r " + alias), Lines{}) << alias;
    EXPECT_EQ(Shown("del " + alias), Lines{}) << alias;
    EXPECT_FALSE(fs::exists(c() / name)) << alias;
  }
}

// An alias given in the run keeps naming its file while it is there and is
// never given to another: deleting by an alias twice deletes one file, and
// files that come later, by the layer or behind its back, take new numbers.
TEST_F(FileCommandsTest, AnAliasNamesTheSameFileForTheWholeRun) {
  File(c() / "LongFileName_0.txt", "0");
  File(c() / "LongFileName_1.txt", "1");
  const auto alias_of = [this](const std::string& name) {
    for (const std::string& row : Shown("dir"))
      if (row.size() > 44 && row.substr(44) == name) return row.substr(0, 12);
    return std::string("(not listed)");
  };
  EXPECT_EQ(alias_of("LongFileName_0.txt"), "LONGFI~1 TXT");
  EXPECT_EQ(alias_of("LongFileName_1.txt"), "LONGFI~2 TXT");
  EXPECT_EQ(Shown("del LONGFI~1.TXT"), Lines{});
  EXPECT_EQ(Shown("del LONGFI~1.TXT"), Lines{"File not found"});
  EXPECT_EQ(Read(c() / "LongFileName_1.txt"), "1");
  EXPECT_EQ(alias_of("LongFileName_1.txt"), "LONGFI~2 TXT");
  File(c() / "LongFileName_00.txt", "00");  // made behind the layer's back
  EXPECT_EQ(Shown("copy LONGFI~2.TXT LongFileName_2.txt"), Lines{"        1 file(s) copied"});
  EXPECT_EQ(alias_of("LongFileName_00.txt"), "LONGFI~3 TXT");
  EXPECT_EQ(alias_of("LongFileName_1.txt"), "LONGFI~2 TXT");
  EXPECT_EQ(alias_of("LongFileName_2.txt"), "LONGFI~4 TXT");
  EXPECT_EQ(Shown("type longfi~1.txt"), Lines{"File not found - longfi~1.txt"});
  EXPECT_EQ(Shown("type longfi~4.txt"), Lines{"1"});
}

// Menu " E " items 7 and 8 hand their lines to the same commands.
TEST_F(FileCommandsTest, TheMenusDeleteAndRenameItemsKeepToTheRules) {
  for (const char* name : {"Foo.txt", "foo.txt", "r1.log", "r2.log"}) File(c() / name, name);
  // Each refusal is held for a key before the menu comes back.
  keys().Line("FOO.TXT").After(1).Type(" ");
  ASSERT_TRUE(RunItem(47, Layer()));  // Delete File: "Del FOO.TXT"
  keys().Line("r?.log").Line("all.log").After(1).Type(" ");
  ASSERT_TRUE(RunItem(48, Layer()));  // Rename File: "Rename r?.log all.log"
  EXPECT_TRUE(keys().Empty());
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(c())) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"Foo.txt", "all.log", "foo.txt", "r2.log"}));
  EXPECT_EQ(Read(c() / "all.log"), "r1.log");
}

TEST_F(FileCommandsTest, RenameFilesAndDirectoriesWithTheirMessages) {
  File(c() / "a.txt", "a");
  File(c() / "taken.txt", "t");
  File(c() / "my long name.doc", "l");
  File(c() / "n1.txt", "1");
  File(c() / "n2.txt", "2");
  Directory(c() / "olddir");
  const std::vector<std::pair<std::string, Lines>> steps = {
      {"Rename a.txt b.txt", {}},
      {"Rename a.txt c.txt", {"Duplicate file name or file not found"}},
      {"Rename b.txt taken.txt", {"Duplicate file name or file not found"}},
      {"Rename b.txt TAKEN.TXT", {"Duplicate file name or file not found"}},
      {"Rename b.txt ", {"Required parameter missing"}},
      {"Rename b.txt sub\\c.txt", {"Invalid parameter"}},
      {"ren b.txt B.TXT", {}},  // only the case changes
      {"ren MYLONG~1.DOC short.doc", {}},
      {"ren n?.txt n?.bak", {}},
      {"ren olddir newdir", {}},
  };
  for (const auto& [line, rows] : steps) EXPECT_EQ(Shown(line), rows) << line;
  EXPECT_EQ(Read(c() / "B.TXT"), "a");
  EXPECT_EQ(Read(c() / "taken.txt"), "t");
  EXPECT_EQ(Read(c() / "short.doc"), "l");
  EXPECT_EQ(Read(c() / "n1.bak"), "1");
  EXPECT_EQ(Read(c() / "n2.bak"), "2");
  EXPECT_TRUE(fs::is_directory(c() / "newdir"));
}

}  // namespace
}  // namespace vk::test
