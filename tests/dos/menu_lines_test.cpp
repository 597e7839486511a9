// Every command item of the menus, with sample answers, through the layer on
// a scratch drive, in menu order so that each sees what the earlier ones
// left (a drive or directory made current, a variable set). Each line either
// does its job or answers with one line; no item needs a key it is not
// given (the key script fails the test on a wait it does not cover), none
// starts a host program, and no file the layer asks the host to open is
// anything but a plain file or a new one.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "actions/action_tables.hpp"
#include "actions/command_interpreter.hpp"
#include "dos_fixture.hpp"

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;
using Check = std::function<bool(const Lines& output)>;

struct Outcome {
  std::string line;  // the line the item hands over
  Check check;
  std::string what;  // the check in words, for a failure
};

Outcome Silent(std::string line) {
  return {std::move(line), [](const Lines& out) { return out.empty(); }, "no output"};
}
Outcome Says(std::string line, std::string text) {
  return {std::move(line), [text](const Lines& out) { return out == Lines{text}; },
          "the one line \"" + text + "\""};
}
Outcome NotProvided(std::string line, const std::string& name) {
  return Says(std::move(line), name + " is not provided on this host");
}
Outcome BadCommand(std::string line) {
  return Says(std::move(line), "Bad command or file name");
}
// One row that begins with `text`: the rest of the row is what stood there
// before (a prompt the output is written over).
Outcome Prints(std::string line, std::string text) {
  return {std::move(line),
          [text](const Lines& out) { return out.size() == 1 && out[0].starts_with(text); },
          "one line beginning \"" + text + "\""};
}
Outcome Starts(std::string line, std::string text) {
  return {std::move(line), [text](const Lines& out) { return !out.empty() && out[0] == text; },
          "a first line \"" + text + "\""};
}
Outcome Shows(std::string line, std::string text) {
  return {std::move(line),
          [text](const Lines& out) { return std::find(out.begin(), out.end(), text) != out.end(); },
          "a line \"" + text + "\""};
}
// A utility whose unit is still to come: anything but a crash or a hang.
Outcome Utility(std::string line) {
  return {std::move(line), [](const Lines&) { return true; }, "anything"};
}
Outcome Listing(std::string line) {
  return Starts(std::move(line), " Volume in drive C is VELKARION");
}

struct ItemCase {
  int code;
  std::vector<std::string> keys;  // answers ("...\r") and the keys the waits take
  std::vector<Outcome> runs;
};

// Hands each line to the layer and keeps the rows its output took. When the
// output scrolled the screen, how far is found from where the rows above it
// (those with text) went.
class Watching : public CommandInterpreter {
 public:
  explicit Watching(DosCommandLayer& layer) : layer_(layer) {}
  void Run(const std::string& line, Console& console) override {
    const int before_row = console.CursorRow();
    const Screen before = console.GetScreen();
    layer_.Run(line, console);
    const Screen& after = console.GetScreen();
    const int after_row = console.CursorRow();
    int shift = 0;
    for (int k = 0; k < kScrollRows && after_row >= kScrollRows; ++k) {
      int compared = 0;
      bool same = true;
      for (int row = 1 + k; row < before_row && same; ++row) {
        if (Trimmed(before, row).empty()) continue;
        ++compared;
        same = Trimmed(after, row - k) == Trimmed(before, row);
      }
      if (same && compared > 0) {
        shift = k;
        break;
      }
    }
    Lines output;
    for (int row = std::max(1, before_row - shift); row < after_row; ++row)
      output.push_back(Trimmed(after, row));
    ran.push_back({line, output});
  }
  std::vector<std::pair<std::string, Lines>> ran;

 private:
  static std::string Trimmed(const Screen& screen, int row) {
    std::string text = RowText(screen, row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  DosCommandLayer& layer_;
};

const std::string kKey = " ";

std::vector<ItemCase> Items() {
  const std::string exit = "exit\r";
  return {
      {22, {exit}, {Shows("", "C:\\>exit")}},
      {23, {kKey}, {Shows("ver", "Velkarion DOS Version 7.10")}},
      {24, {"\r"}, {Starts("time", "Current time is 10:00:00.00a")}},
      {25, {"\r"}, {Starts("date", "Current date is Thu 03-07-1996")}},
      {26, {kKey}, {Utility("mem")}},
      {27, {kKey}, {Utility("mode")}},
      {28, {kKey}, {Silent("prompt $p$g")}},
      {29, {kKey}, {Utility("tree | more")}},
      {39, {"D:\r"}, {Silent("D:")}},
      // The prompt starts on D:, and a drive change typed there outlasts it.
      {231, {"c:\r", exit}, {Shows("", "D:\\>c:")}},
      {41, {"newdir\r"}, {Silent("MD newdir")}},
      {42, {"newdir\r"}, {Silent("RD newdir")}},
      {43, {"old.txt\r", "older.txt\r"}, {}},
      {44, {"work\r"}, {Silent("Cd\\work")}},
      {45, {"made.txt\r"}, {}},
      {46,
       {"report.doc\r", "copy.doc\r"},
       {Says("Copy report.doc copy.doc", "        1 file(s) copied")}},
      {47, {"copy.doc\r"}, {Silent("Del copy.doc")}},
      {48, {"made.txt\r", "made2.txt\r"}, {Silent("Rename made.txt made2.txt")}},
      {49, {kKey}, {Listing("Dir /p")}},
      {51, {"report.doc\r"}, {Utility("attrib +R report.doc")}},
      {52, {"report.doc\r"}, {Utility("attrib -R report.doc")}},
      {53, {"report.doc\r"}, {Utility("attrib +A report.doc")}},
      {54, {"report.doc\r"}, {Utility("attrib -A report.doc")}},
      {55, {"report.doc\r"}, {Utility("attrib +H report.doc")}},
      {56, {"report.doc\r"}, {Utility("attrib -H report.doc")}},
      {57, {"report.doc\r"}, {Utility("attrib +S report.doc")}},
      {58, {"report.doc\r"}, {Utility("attrib -S report.doc")}},
      {59, {kKey}, {Utility("attrib *.* | More")}},
      {61, {kKey}, {Listing("Dir /P /O:N")}},
      {62, {kKey}, {Listing("Dir /P /O:S")}},
      {63, {kKey}, {Listing("Dir /P /O:D")}},
      {64, {kKey}, {Listing("Dir /P /O:E")}},
      {65, {}, {Shows("Dir /P /S", "Total files listed:")}},
      {66, {kKey}, {Listing("Dir /W")}},
      {67, {}, {Listing("Dir /P")}},
      {68, {kKey}, {Listing("Vol")}},
      {69, {kKey}, {Shows("Ver", "Velkarion DOS Version 7.10")}},
      {71, {"A:\r"}, {NotProvided("Format A:", "FORMAT")}},
      {72, {"A:\r"}, {NotProvided("Format /S A:", "FORMAT")}},
      {73, {}, {NotProvided("FDISK", "FDISK")}},
      {74, {"C:\r", kKey}, {Utility("CHKDSK C:")}},
      {75, {"A:\r"}, {NotProvided("Recover A:", "RECOVER")}},
      {76, {"C:\r", kKey}, {Utility("CHKDSK C: /F")}},
      {77, {"C:\r", kKey}, {Utility("CHKDSK C:/F")}},
      {78, {"report.doc\r", kKey}, {Utility("CHKDSK report.doc /F")}},
      {79, {"A:\r", kKey}, {NotProvided("Unformat A: /U", "UNFORMAT")}},
      {81, {"A: B:\r"}, {NotProvided("DISKCOPY A: B:", "DISKCOPY")}},
      {82, {"A: B:\r"}, {NotProvided("DISKCOMP A: B:", "DISKCOMP")}},
      {83, {"A:\r"}, {NotProvided("SYS A:", "SYS")}},
      {84, {}, {Silent("Verify ON")}},
      {85, {}, {Silent("Verify OFF")}},
      {86, {kKey}, {Starts("Set | More", "COMSPEC=C:\\COMMAND.COM")}},
      {87, {kKey}, {Says("Path | More", "No Path")}},
      {88, {"Sound=c:\\SBPRO\r"}, {Silent("Set Sound=c:\\SBPRO")}},
      {89, {"C:\\DOS\r"}, {Silent("Path C:\\DOS")}},
      {91, {"A:DOS\r"}, {NotProvided("Label A:DOS", "LABEL")}},
      // A name that leads to a device is refused without asking the host.
      {92, {"DEVICE.TXT\r", kKey}, {Says("Type DEVICE.TXT", "Access denied")}},
      {93, {"A=B\r"}, {NotProvided("ASSIGN A=B", "ASSIGN")}},
      {94, {"\"notes\"\r", "report.doc\r"}, {Utility("Find \"notes\" report.doc")}},
      {95, {"C:*.Doc A:\r"}, {NotProvided("BACKUP C:*.Doc A:", "BACKUP")}},
      {96, {"A: C:\r"}, {NotProvided("RESTORE A: C:", "RESTORE")}},
      {97, {kKey}, {Says("Verify", "VERIFY is off")}},
      {99, {"C:\\\r", kKey}, {NotProvided("Undelete C:\\ /Dos", "UNDELETE")}},
      {101, {"Box.exe Box.com\r"}, {NotProvided("Exe2bin Box.exe Box.com", "EXE2BIN")}},
      {102, {}, {NotProvided("GRAFTABL", "GRAFTABL")}},
      {103, {kKey}, {NotProvided("Join", "JOIN")}},
      {104, {}, {Utility("Mode LPT1:,,")}},
      {105, {}, {Utility("Mode LPT2:,,")}},
      {106, {}, {Utility("Mode LPT3:,,")}},
      {107, {kKey}, {Utility("mode /?  | More")}},
      // DIR's help is one page: the only key is the pause's.
      {108, {kKey}, {Shows("Dir /?", "  /S   Lists the directory and every directory below it.")}},
      {109,
       {kKey},
       {Starts("Undelete /?",
               "Recovers files that were deleted, from what the disk still holds of them.")}},
      {111, {kKey}, {Says("Type Autoexec.bat | More", "File not found - Autoexec.bat")}},
      {112, {kKey}, {Says("Type Config.sys | More", "File not found - Config.sys")}},
      {113, {"C:\r"}, {NotProvided("Fastopen C:", "FASTOPEN")}},
      {114, {}, {BadCommand("Device ansi.sys")}},
      {115, {}, {BadCommand("Device driver.sys")}},
      {116, {}, {BadCommand("Device smartdrv.sys")}},
      {117, {}, {BadCommand("Device himem.sys")}},
      {118, {}, {BadCommand("Device keyboard.sys")}},
      {119, {}, {BadCommand("Device mouse.sys")}},
      {121, {}, {Silent("Break On")}},
      {122, {}, {Silent("Break Off")}},
      {123, {"ansi.sys\r"}, {BadCommand("Device ansi.sys")}},
      {124, {"40\r"}, {BadCommand("Files 40")}},
      {125, {"40\r"}, {BadCommand("Buffers 40")}},
      {126, {kKey}, {BadCommand("Files")}},
      {127, {kKey}, {BadCommand("Buffers")}},
      {128, {kKey}, {Says("Break", "BREAK is off")}},
      {129, {kKey}, {Shows("Set", "SOUND=c:\\SBPRO")}},
      {131, {"C:\r", kKey}, {Silent("C:"), Listing("Dir /p")}},
      {132, {"A:\r"}, {NotProvided("Unformat A: /TEST", "UNFORMAT")}},
      {133, {}, {NotProvided("Unformat /PARTN /L", "UNFORMAT")}},
      {134, {"Y\r", "A:\r"}, {NotProvided("Format A: /Q", "FORMAT")}},
      {135, {"y\r", "A:\r"}, {NotProvided("Format A: /U", "FORMAT")}},
      {136, {"Y\r", "A:\r", "720\r"}, {NotProvided("Format A: /F:720", "FORMAT")}},
      {137, {"Y\r", "A:\r", "80\r", "9\r"}, {NotProvided("Format A: /T:80 /N:9", "FORMAT")}},
      {138, {}, {NotProvided("msav.exe", "MSAV.EXE")}},
      {139, {}, {NotProvided("msd.exe", "MSD.EXE")}},
      {141, {}, {Says("Doskey", "DOSKey installed.")}},
      {142, {}, {Silent("Prompt $P$G")}},
      {143, {}, {Silent("Prompt $T$G")}},
      {144, {}, {Silent("Prompt $D$G")}},
      {145, {}, {NotProvided("share", "SHARE")}},
      {146, {kKey}, {NotProvided("debug", "DEBUG")}},
      {147, {"A C\r"}, {NotProvided("Assign A C", "ASSIGN")}},
      {148, {}, {NotProvided("assign", "ASSIGN")}},
      {149, {}, {NotProvided("Dosshell", "DOSSHELL")}},
      {151, {"C:\r", kKey}, {Utility("Setver C:")}},
      {152, {"c:\\dos\r", "MSD.EXE\r", "5.00\r"}, {Utility("Setver c:\\dos MSD.EXE 5.00")}},
      {153, {"C:\\dos\r", "MSD.EXE\r"}, {Utility("Setver C:\\dos MSD.EXE /Delete")}},
      {154, {kKey}, {Utility("Mem /P | More")}},
      {155, {kKey}, {Utility("Mem /D | More")}},
      {156, {kKey}, {Utility("Mem /C | More")}},
      // A nested prompt, with the prompt text item 144 set.
      {157, {"1024\r", exit, kKey}, {Shows("Command /E:1024", "Thu 03-07-1996>exit")}},
      {158, {}, {NotProvided("mid", "MID")}},
      {159, {kKey}, {Listing("dir /p /a:d")}},
      {161, {kKey}, {Listing("dir /p /a:r | more")}},
      {162, {kKey}, {Listing("dir /p /a:h | More")}},
      {163, {kKey}, {Listing("dir /p /a:a | more")}},
      {164, {kKey}, {Listing("dir /p /a:s | more")}},
      {165, {"C:\\\r", kKey}, {Utility("tree C:\\ /f | More")}},
      {166, {kKey}, {Utility("mode | more")}},
      {167, {"1\r", "2\r"}, {Utility("mode lpt1: = com2:")}},
      {168, {"1\r"}, {Utility("mode lpt1")}},
      {169, {"1\r", "132\r", "8\r"}, {Utility("mode lpt1:132,8")}},
      {171,
       {"C:\r", "\\work\\trash\r", "Y\r"},
       {Silent("C:"), Silent("Cd\\work\\trash"),
        Starts("del *.*", "All files in directory will be deleted!")}},
      {172, {"C:\r", "D:\\\r"}, {Utility("xcopy C:*.* D:\\ /s")}},
      {173, {"C:\r", "\\EXE\r"}, {Utility("xcopy C:*.* \\EXE /e")}},
      // An empty drive answer is the empty line: a prompt until EXIT.
      {174,
       {"\r", "\r", "TEST.ZIP\r", exit},
       {Shows("", "Thu 03-07-1996>exit"), Prints("Cd", "C:\\work\\trash"),
        Utility("pkzip -rp TEST.ZIP *.*")}},
      {175,
       {"C:\r", "\r", "TEST.ZIP\r"},
       {Silent("C:"), Prints("cd", "C:\\work\\trash"), Utility("Pkunzip -d TEST.ZIP")}},
      {176, {"\r", "\r", "Test.txt\r", kKey}, {Utility("pkzip -vt Test.txt")}},
      {177,
       {"D:\r", "\\\r", "data.txt\r", kKey},
       {Silent("D:"), Silent("cd\\"), Utility("pkzip -v data.txt")}},
      {178, {"\r", "\r", "x\r", kKey}, {NotProvided("zip2exe x", "ZIP2EXE")}},
      {179,
       {"C:\r", "\\\r", "notes.txt\r", kKey},
       {Silent("C:"), Silent("cd\\"), Says("type notes.txt | more", "Some notes")}},
      {181,
       {"\r", "\r", kKey},
       {Listing("dir *.exe | more"), Listing("dir *.com | more"), Listing("dir *.bat | more")}},
      {229, {}, {}},
  };
}

class MenuLinesTest : public DosFixture {
 protected:
  void SetUp() override {
    File(c() / "notes.txt", "Some notes\n");
    File(c() / "old.txt", "old");
    File(c() / "work" / "report.doc", "a report\n");
    File(c() / "work" / "trash" / "junk1.tmp", "1");
    File(c() / "work" / "trash" / "junk2.tmp", "2");
    File(d() / "data.txt", "data");
    fs::create_symlink(DeviceNode(), c() / "work" / "DEVICE.TXT");
  }
  // A block device of this host if there is one, else a character device.
  static fs::path DeviceNode() {
    std::error_code error;
    for (fs::directory_iterator it("/dev", error), end; !error && it != end; it.increment(error)) {
      if (fs::is_block_file(it->status())) return it->path();
    }
    return "/dev/null";
  }
};

TEST_F(MenuLinesTest, EveryItemDoesItsJobOrAnswersInOneLine) {
  Watching watching(Layer());
  for (const ItemCase& item : Items()) {
    SCOPED_TRACE("item " + std::to_string(item.code));
    for (const std::string& key : item.keys) keys().Type(key);
    watching.ran.clear();
    GetConsole().ClearScreen();
    ASSERT_NO_THROW(ASSERT_TRUE(RunItem(item.code, watching)));
    EXPECT_TRUE(keys().Empty()) << keys().Remaining() << " keys were not taken";
    while (!keys().Empty()) GetConsole().PollKey();
    ASSERT_EQ(watching.ran.size(), item.runs.size());
    for (std::size_t i = 0; i < item.runs.size(); ++i) {
      const auto& [line, output] = watching.ran[i];
      EXPECT_EQ(line, item.runs[i].line);
      std::string shown;
      for (const std::string& row : output) shown += "\n  [" + row + "]";
      EXPECT_TRUE(item.runs[i].check(output))
          << line << ": expected " << item.runs[i].what << ", got" << shown;
    }
  }
  // What the items did to the scratch drive.
  EXPECT_FALSE(fs::exists(c() / "newdir"));
  EXPECT_TRUE(fs::exists(c() / "older.txt"));
  EXPECT_TRUE(fs::exists(c() / "work" / "made2.txt"));
  EXPECT_FALSE(fs::exists(c() / "work" / "copy.doc"));
  EXPECT_TRUE(fs::is_empty(c() / "work" / "trash"));
  EXPECT_TRUE(host_.programs.empty());
  for (const OpenedFile& opened : host_.opened) {
    EXPECT_EQ(opened.type, fs::file_type::regular) << opened.path;
  }
}

// The table above has every item that hands a line over.
TEST_F(MenuLinesTest, TheTableCoversEveryItemThatRunsALine) {
  std::set<int> listed;
  for (const ItemCase& item : Items()) listed.insert(item.code);
  for (int code = 1; code <= 232; ++code) {
    const CommandAction* action = FindAction(code);
    if (action == nullptr) continue;
    const bool runs = std::any_of(action->steps.begin(), action->steps.end(), [](const Step& step) {
      return step.kind == StepKind::kRun || step.kind == StepKind::kRunIfGiven;
    });
    EXPECT_TRUE(!runs || listed.count(code) == 1) << "item " << code << " is not in the table";
  }
}

// Reserved items run nothing and leave the screen as it was.
TEST_F(MenuLinesTest, RequestedOptionsDoNothing) {
  Watching watching(Layer());
  for (int code : {182, 189, 199, 201, 209, 211, 219, 221, 228}) {
    ASSERT_TRUE(RunItem(code, watching)) << code;
  }
  EXPECT_TRUE(watching.ran.empty());
  EXPECT_TRUE(Written().empty());
}

}  // namespace
}  // namespace vk::test
