// Walks every command action with chosen answers: the prompts and their rows,
// the exact lines handed over with where and when they start, whether the
// menu picture was cleared, the texts left on the screen and how each ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_harness.hpp"

namespace vk {
namespace {

using test::ActionHarness;
using test::RowText;

// Drives command actions through a harness with queued keys, a recording interpreter and a fake
// clock, and compares the outcome with a table. The case functions each return a list of
// ActionCase values, AllCases joins them, and the single test passes them one at a time to
// CheckAction. CheckAction queues the answers and one late key before it runs the action, then
// reads back the recorded prompts, lines, screens and times. Each case builds its own harness, so
// the order of the cases doesn't matter.
struct Asked {
  int row;
  // Compared together with the answer and with no blank between them, so "Enter File Name:"
  // answered with B.TXT must read "Enter File Name:B.TXT" on the screen.
  std::string prompt;
  // May be empty. An empty answer is still queued as a line of its own and still counts as one
  // answer read.
  std::string typed;
};

// One line given to the interpreter. A case lists its lines in the order they must be handed over.
struct Handed {
  // Compared exactly, including blanks at the end: an empty directory name for code 41 must still
  // give "MD " with its blank.
  std::string line;
  int row;             // the cursor row the line's output starts on
  double seconds = 0;  // fake-clock time when it was handed over
};

// A text expected on the screen after the action has returned. Text that was cleared or
// overwritten before then can't be listed here.
struct Shown {
  int row;
  std::string text;  // UTF-8, from column 1
};

// kPause runs out by itself on the clock, kKeyPause shows a message and takes a key, and kKeyWait
// takes a key without showing anything new.
enum class Ending { kAtOnce, kPause, kKeyPause, kKeyWait };

// Only the fields that belong to `how` are checked; the others keep their defaults. The small
// functions below fill in the right ones.
struct End {
  Ending how;
  double seconds = 0;  // kPause: the wait after the last line (or from the start)
  std::string text{};  // kKeyPause
  int row = 0;         // kKeyPause
};

End AtOnce() {
  return {Ending::kAtOnce};
}
// The seconds count from the moment the last line was handed over. Code 142 hands its line over at
// 1 s and pauses for 1 s, so the clock must end at 2 s.
End PauseOf(double seconds) {
  return {Ending::kPause, seconds};
}
// The parameters are in reading order, but End holds text before row. The initializer is
// positional, so the 0 for the unused seconds and the swapped order both have to stay.
End KeyPauseAt(int row, std::string text) {
  return {Ending::kKeyPause, 0, std::move(text), row};
}
End KeyWait() {
  return {Ending::kKeyWait};
}

// Names for the `cleared` flag, so that a table row doesn't show a bare true or false.
constexpr bool kCleared = true;
constexpr bool kOverMenu = false;

// The tables fill this by position, so a new field belongs at the end with a default value. Put
// anywhere else, it would shift the values of the existing rows.
struct ActionCase {
  int code;
  std::vector<Asked> asks;
  std::vector<Handed> runs;
  bool cleared;  // the menu picture is gone at the last line and at the end
  End end;
  // May stay empty. If asks and runs are empty as well, CheckAction demands that the whole screen
  // still equals the menu picture.
  std::vector<Shown> shows = {};
  // True when the action takes the late key before its last line rather than at its end. `end`
  // can't express that; code 146 is the one case that needs it.
  bool key_pause_before_run = false;
};

// `text` with blanks up to `width` characters.
std::string Blanked(const std::string& text, std::size_t width) {
  // `width` must not be smaller than the text. The subtraction is unsigned, so it would wrap to a
  // huge count and the string constructor would throw. "Zipping File" has 12 characters, so a
  // width of 36 adds 24 blanks. Bytes are counted, which equals characters for plain ASCII only.
  return text + std::string(width - text.size(), ' ');
}

// Appended to a blanked status text to check that the menu picture goes on right behind the
// blanks, so the action wiped no more of the row than expected.
const std::string kFill = test::kMenuFillText;

// In code 23 the line starts on row 11, under its heading on row 10. The harness output "(out)" is
// expected on row 11, row 12 must be blank across 80 columns, and the key message follows on row
// 13.
std::vector<ActionCase> SystemCases() {
  // Prompts and messages are compared character for character, so their spelling, dots and leading
  // blanks must match the action's own text. Changing a word here alone makes the case fail.
  return {
      {22, {}, {{"", 2}}, kCleared, AtOnce(), {{1, "Enter EXIT To Return To Velkarion..."}}},
      {23,
       {},
       {{"ver", 11}},
       kCleared,
       KeyPauseAt(13, "Press Any Key To Return To Velkarion..."),
       {{10, "You Current Operating System Is:"}, {11, "(out)"}, {12, std::string(80, ' ')}}},
      {24, {}, {{"time", 1}}, kCleared, AtOnce()},
      {25, {}, {{"date", 1}}, kCleared, AtOnce()},
      {26,
       {},
       {{"mem", 5}},
       kCleared,
       KeyPauseAt(6, "Press any key to return to Velkarion...."),
       {{4, " Your current memory specifications are:"}}},
      {27, {}, {{"mode", 1}}, kCleared, KeyWait()},
      {28,
       {},
       {{"prompt $p$g", 1}},
       kCleared,
       KeyPauseAt(2, "Prompt changed to show directory, Press any key....")},
      {29,
       {},
       {{"tree | more", 2}},
       kCleared,
       KeyPauseAt(3, " Press any key for main menu......"),
       {{1, "Counting Directories..."}}},
      {39,
       {{17, "Enter Drive Letter To Chabge To (A:):", "B:"}},
       {{"B:", 18}},
       kOverMenu,
       PauseOf(1)},
      {231, {}, {{"", 2}}, kCleared, AtOnce(), {{1, "Type Exit to Return To Velkarion"}}},
  };
}

// Codes 43 and 45 are left out here because they work on the host file system without the
// interpreter; direct_operations_test.cpp runs them.
std::vector<ActionCase> FileCases() {
  // Where the menu stays, the line starts on the row below the last prompt: one prompt on row 17
  // gives row 18, a second on row 18 gives row 19. After clearing, it starts on row 1 and the key
  // message stands on row 2.
  return {
      {41, {{17, "Enter Directory Name:", ""}}, {{"MD ", 18}}, kOverMenu, AtOnce()},
      {42, {{17, "Enter Directory To Delete:", "OLD"}}, {{"RD OLD", 18}}, kOverMenu, AtOnce()},
      {44, {{17, "Enter Directory To Change To:", ""}}, {{"Cd\\", 18}}, kOverMenu, AtOnce()},
      {46,
       {{17, "Name of file to copy:", "A.TXT"}, {18, "Enter Path To Copy To:", ""}},
       {{"Copy A.TXT ", 19}},
       kOverMenu,
       AtOnce()},
      {47, {{17, "Enter File Name:", "B.TXT"}}, {{"Del B.TXT", 18}}, kOverMenu, AtOnce()},
      {48,
       {{17, "Enter File Name To Rename:", "OLD.TXT"}, {18, "Enter New File Name:", "NEW.TXT"}},
       {{"Rename OLD.TXT NEW.TXT", 19}},
       kOverMenu,
       AtOnce()},
      {49, {}, {{"Dir /p", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {51, {{17, "Enter File Name:", "F.TXT"}}, {{"attrib +R F.TXT", 18}}, kOverMenu, PauseOf(2)},
      {52, {{17, "Enter File Name:", ""}}, {{"attrib -R ", 18}}, kOverMenu, PauseOf(2)},
      {53, {{17, "Enter File Nane:", "F.TXT"}}, {{"attrib +A F.TXT", 18}}, kOverMenu, PauseOf(2)},
      {54, {{17, "Enter File Input:", "F.TXT"}}, {{"attrib -A F.TXT", 18}}, kOverMenu, PauseOf(2)},
      {55, {{17, "Enter File Name:", "F.TXT"}}, {{"attrib +H F.TXT", 18}}, kOverMenu, PauseOf(2)},
      {56, {{17, "Enter File Name:", "F.TXT"}}, {{"attrib -H F.TXT", 18}}, kOverMenu, PauseOf(2)},
      {57, {{17, "Enter File Name:", "F.TXT"}}, {{"attrib +S F.TXT", 18}}, kOverMenu, PauseOf(2)},
      {58, {{17, "Enter File Name:", "F.TXT"}}, {{"attrib -S F.TXT", 18}}, kOverMenu, PauseOf(2)},
      {59, {}, {{"attrib *.* | More", 1}}, kCleared, KeyPauseAt(2, "Press any key")},
      {61, {}, {{"Dir /P /O:N", 1}}, kCleared, KeyPauseAt(2, "Press any key")},
      {62, {}, {{"Dir /P /O:S", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {63, {}, {{"Dir /P /O:D", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {64, {}, {{"Dir /P /O:E", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {65, {}, {{"Dir /P /S", 1}}, kCleared, AtOnce()},
      {66, {}, {{"Dir /W", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {67, {}, {{"Dir /P", 1}}, kCleared, AtOnce()},
      {68, {}, {{"Vol", 1}}, kCleared, KeyPauseAt(2, "Press any key")},
      {69, {}, {{"Ver", 1}}, kCleared, KeyPauseAt(2, "Press any key")},
  };
}

// Over the menu, an action that asks nothing starts its line on row 12, as codes 84 and 85 do,
// while one that asks on row 17 starts on row 18.
std::vector<ActionCase> DiskCases() {
  // An empty answer leaves the blanks around it in place, so code 78 expects "CHKDSK  /F" with two
  // blanks. Codes 76 and 77 differ only by the blank before /F, so the two lines are not
  // interchangeable.
  return {
      {71,
       {{17, "Enter Drive Letter To Format (A:):", "A:"}},
       {{"Format A:", 1}},
       kCleared,
       AtOnce()},
      {72,
       {{17, "Enter Drive Letter To System Format (A:):", "A:"}},
       {{"Format /S A:", 1}},
       kCleared,
       AtOnce()},
      {73, {}, {{"FDISK", 1}}, kCleared, AtOnce()},
      {74,
       {{17, "Enter Disk Letter To Check:", "C:"}},
       {{"CHKDSK C:", 1}},
       kCleared,
       KeyPauseAt(2, "Pess any Key")},
      {75,
       {{17, "Enter Disk Drive Letter To Recover:", ""}},
       {{"Recover ", 1}},
       kCleared,
       AtOnce()},
      {76,
       {{17, "Enter Drive letter to Fix Allocation Table:", "C:"}},
       {{"CHKDSK C: /F", 1}},
       kCleared,
       KeyPauseAt(2, "Press any Key")},
      {77,
       {{17, "Enter Drive Letter To Repair Bad Sectors:", "C:"}},
       {{"CHKDSK C:/F", 1}},
       kCleared,
       KeyPauseAt(2, "Press any Key")},
      {78,
       {{17, "Enter File Name To Repair Sectors:", ""}},
       {{"CHKDSK  /F", 1}},
       kCleared,
       KeyPauseAt(2, "Press any Key")},
      {79,
       {{17, "Enter Drive to Unformat (A:):", "A:"}},
       {{"Unformat A: /U", 1}},
       kCleared,
       KeyPauseAt(2, "Press any Key")},
      {81,
       {{17, "Enter Source Disk, Enter Target Disk (A: B:):", "A: B:"}},
       {{"DISKCOPY A: B:", 18}},
       kOverMenu,
       AtOnce()},
      {82,
       {{17, "Enter Source Disk, Enter Disk To Compare (A: B:):", "A: B:"}},
       {{"DISKCOMP A: B:", 18}},
       kOverMenu,
       AtOnce()},
      {83, {{17, "Enter Drive Letter (A:) :", ""}}, {{"SYS ", 18}}, kOverMenu, AtOnce()},
      {84, {}, {{"Verify ON", 12}}, kOverMenu, AtOnce()},
      {85, {}, {{"Verify OFF", 12}}, kOverMenu, AtOnce()},
      {86, {}, {{"Set | More", 1}}, kCleared, KeyPauseAt(2, "press any key")},
      {87, {}, {{"Path | More", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {88,
       {{17, "Enter Enviorment to Set (Sound=c:\\SBPRO):", "SOUND=C:\\SB"}},
       {{"Set SOUND=C:\\SB", 18}},
       kOverMenu,
       AtOnce()},
      {89, {{17, "Enter New Path (C:\\DOS):", ""}}, {{"Path ", 18}}, kOverMenu, AtOnce()},
  };
}

// Code 99 combines both styles: the menu stays, the line starts on row 18 below the prompt, and
// the key message goes on row 19 instead of row 2.
std::vector<ActionCase> UtilityCases() {
  // Quotation marks typed by the user are passed on unchanged. Code 94 joins "dos", with its
  // marks, and F.TXT into the arguments of one Find line.
  return {
      {91,
       {{17, "Enter Drive Letter and Label (A:DOS):", "A:DOS"}},
       {{"Label A:DOS", 18}},
       kOverMenu,
       AtOnce()},
      {92,
       {{17, "Enter File Name To View:", "README"}},
       {{"Type README", 1}},
       kCleared,
       KeyPauseAt(2, "press any key")},
      {93,
       {{17, "Drive Letter To Reassign (A=B):", "A=B"}},
       {{"ASSIGN A=B", 18}},
       kOverMenu,
       AtOnce()},
      {94,
       {{17, "Enter String To Search With Quotation Marks:", "\"dos\""},
        {18, "Enter File Name To Search:", "F.TXT"}},
       {{"Find \"dos\" F.TXT", 19}},
       kOverMenu,
       AtOnce()},
      {95,
       {{17, "Enter Source Drive and File, Enter Target Drive (C:*.Doc A:):", "C:*.DOC A:"}},
       {{"BACKUP C:*.DOC A:", 18}},
       kOverMenu,
       AtOnce()},
      {96,
       {{17, "Enter Target Drice, Enter Source Drive (A: C:):", "A: C:"}},
       {{"RESTORE A: C:", 18}},
       kOverMenu,
       AtOnce()},
      {97, {}, {{"Verify", 1}}, kCleared, KeyPauseAt(2, "Press any key")},
      {99,
       {{17, "Enter Drive Letter And/or Path:", "C:\\"}},
       {{"Undelete C:\\ /Dos", 18}},
       kOverMenu,
       KeyPauseAt(19, "press any key")},
      {101,
       {{17, "Enter File Name To Convert, Converted File (Box.exe Box.com):", "B.EXE B.COM"}},
       {{"Exe2bin B.EXE B.COM", 18}},
       kOverMenu,
       AtOnce()},
      {102, {}, {{"GRAFTABL", 12}}, kOverMenu, AtOnce()},
      {103, {}, {{"Join", 1}}, kCleared, KeyPauseAt(2, "Press any key")},
      {104, {}, {{"Mode LPT1:,,", 12}}, kOverMenu, AtOnce()},
      {105, {}, {{"Mode LPT2:,,", 12}}, kOverMenu, AtOnce()},
      {106, {}, {{"Mode LPT3:,,", 12}}, kOverMenu, AtOnce()},
      {107, {}, {{"mode /?  | More", 1}}, kCleared, KeyPauseAt(2, "Pess any Key")},
      {108, {}, {{"Dir /?", 1}}, kCleared, KeyPauseAt(2, "Press any key")},
      {109, {}, {{"Undelete /?", 1}}, kCleared, KeyPauseAt(2, "Press any key")},
      {111, {}, {{"Type Autoexec.bat | More", 1}}, kCleared, KeyPauseAt(2, "Press any key")},
      {112, {}, {{"Type Config.sys | More", 1}}, kCleared, KeyPauseAt(2, "Press any key")},
      {113, {{17, "Enter Drive Letter (C:):", "C:"}}, {{"Fastopen C:", 18}}, kOverMenu, AtOnce()},
      {114, {}, {{"Device ansi.sys", 12}}, kOverMenu, AtOnce()},
      {115, {}, {{"Device driver.sys", 12}}, kOverMenu, AtOnce()},
      {116, {}, {{"Device smartdrv.sys", 12}}, kOverMenu, AtOnce()},
      {117, {}, {{"Device himem.sys", 12}}, kOverMenu, AtOnce()},
      {118, {}, {{"Device keyboard.sys", 12}}, kOverMenu, AtOnce()},
      {119, {}, {{"Device mouse.sys", 12}}, kOverMenu, AtOnce()},
      {121, {}, {{"Break On", 12}}, kOverMenu, AtOnce()},
      {122, {}, {{"Break Off", 12}}, kOverMenu, AtOnce()},
      {123, {{17, "Device To Load (ansi.sys):", ""}}, {{"Device ", 18}}, kOverMenu, AtOnce()},
      {124, {{17, "Enter Number of Files (40):", "40"}}, {{"Files 40", 18}}, kOverMenu, AtOnce()},
      {125, {{17, "Enter Number of Buffers (40):", ""}}, {{"Buffers ", 18}}, kOverMenu, AtOnce()},
      {126, {}, {{"Files", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {127, {}, {{"Buffers", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {128, {}, {{"Break", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {129, {}, {{"Set", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
  };
}

// The asks are in the order they are read, not in row order. Codes 134 and 135 confirm on row 18
// first and then ask for the drive on row 17, so sorting them by row would queue the answers the
// wrong way round.
std::vector<ActionCase> FormatCases() {
  // The confirmations alternate between "y" and "Y" across codes 134 to 137, so both cases of the
  // letter must be accepted. Codes 142 to 144 show the prompt string on row 1 for a second before
  // handing it over on row 2.
  return {
      {131,
       {{17, "Enter Drive Letter:", "A:"}},
       {{"A:", 1}, {"Dir /p", 2}},
       kCleared,
       KeyPauseAt(3, "Press any key")},
      {132, {{17, "Enter Drive Letter:", "A:"}}, {{"Unformat A: /TEST", 1}}, kCleared, AtOnce()},
      {133, {}, {{"Unformat /PARTN /L", 1}}, kCleared, AtOnce()},
      {134,
       {{18, "Are you Sure you want to format ? (Y or N):", "y"},
        {17, "Enter Drive Letter (A:):", "A:"}},
       {{"Format A: /Q", 1}},
       kCleared,
       AtOnce()},
      {135,
       {{18, "Are you Sure you want to Format ? (Y or N):", "Y"},
        {17, "Enter Drive Letter (A:):", ""}},
       {{"Format  /U", 1}},
       kCleared,
       AtOnce()},
      {136,
       {{16, "Are you sure you want to Format ? (Y or N):", "y"},
        {17, "Enter Drive Letter (A:):", "A:"},
        {18, "Enter Floppy Size, (160, 180, 320, 360, 720, 1.2, 1.44. 2.88):", "720"}},
       {{"Format A: /F:720", 1}},
       kCleared,
       AtOnce()},
      {137,
       {{16, "Are you sure you wat to Format? (Y or N):", "Y"},
        {17, "Enter Drive Letter (A:):", "A:"},
        {18, "Enter Tracks Per Disk Side:", "80"},
        {19, "Enter Sectors Per Track:", "9"}},
       {{"Format A: /T:80 /N:9", 1}},
       kCleared,
       AtOnce()},
      {138, {}, {{"msav.exe", 1}}, kCleared, AtOnce()},
      {139, {}, {{"msd.exe", 1}}, kCleared, AtOnce()},
      {141, {}, {{"Doskey", 1}}, kCleared, PauseOf(1)},
      {142, {}, {{"Prompt $P$G", 2, 1}}, kCleared, PauseOf(1), {{1, "Prompt $P$G"}}},
      {143, {}, {{"Prompt $T$G", 2, 1}}, kCleared, PauseOf(1), {{1, "Prompt $T$G"}}},
      {144, {}, {{"Prompt $D$G", 2, 1}}, kCleared, PauseOf(1), {{1, "Prompt $D$G"}}},
      {145, {}, {{"share", 1}}, kCleared, PauseOf(1)},
      // The key that ends the pause arrives at 100 s, so the debugger starts then.
      {146,
       {},
       {{"debug", 3, 100}},
       kCleared,
       AtOnce(),
       {{1, "Press Q to Quit, Press ? for List"}, {2, "Press any key for Debug"}},
       /*key_pause_before_run=*/true},
      {147,
       {{17, "Enter Drive letter to assign to other drive (A C):A>C:", "A C:"}},
       {{"Assign A C:", 18}},
       kOverMenu,
       AtOnce()},
      {148, {}, {{"assign", 12}}, kOverMenu, AtOnce()},
      {149, {}, {{"Dosshell", 1}}, kCleared, AtOnce()},
  };
}

// Code 152 has the longest wait in the tables, 31 s. The late key at 100 s must stay beyond any
// wait added here.
std::vector<ActionCase> VersionPortCases() {
  // Code 165 shows two notes first and starts its line after 2 s on row 3. In code 167 the line
  // starts on row 1 and the notes stand below it on rows 2 and 3.
  return {
      {151,
       {{17, "Enter Drive Letter for file(s) Report (C:):", "C:"}},
       {{"Setver C:", 18}},
       kOverMenu,
       KeyPauseAt(19, "Press any key")},
      {152,
       {{17, "Enter Drive and Path (c:\\dos):", "C:\\DOS"},
        {18, "Enter File or Program Name (MSD.EXE):", "MSD.EXE"},
        {19, "Enter Version Number to Report: (N.NN):", "5.00"}},
       {{"Setver C:\\DOS MSD.EXE 5.00", 1}},
       kCleared,
       PauseOf(31)},
      {153,
       {{17, "Enter Drive and Path (C:\\dos):", "C:\\DOS"},
        {18, "Enter File or Program Name (MSD.EXE):", ""}},
       {{"Setver C:\\DOS  /Delete", 1}},
       kCleared,
       PauseOf(1)},
      {154, {}, {{"Mem /P | More", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {155, {}, {{"Mem /D | More", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {156, {}, {{"Mem /C | More", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {157,
       {{17, "Enter Command.com Enviorment Size in Bytes (NNNNN):", "1024"}},
       {{"Command /E:1024", 1}},
       kCleared,
       KeyPauseAt(2, "Press any Key")},
      {158, {}, {{"mid", 1}}, kCleared, AtOnce()},
      {159, {}, {{"dir /p /a:d", 1}}, kCleared, KeyPauseAt(2, "Press any key")},
      {161, {}, {{"dir /p /a:r | more", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {162, {}, {{"dir /p /a:h | More", 1}}, kCleared, KeyPauseAt(2, "Press Any Key")},
      {163, {}, {{"dir /p /a:a | more", 1}}, kCleared, KeyPauseAt(2, "Press Any Key")},
      {164, {}, {{"dir /p /a:s | more", 1}}, kCleared, KeyPauseAt(2, "Press Any Key")},
      {165,
       {{17, "Enter Drive Letter (C:\\):", ""}},
       {{"tree  /f | More", 3, 2}},
       kCleared,
       KeyPauseAt(4, "Press Any Key"),
       {{1, "Press Control C To Stop"}, {2, "Building File Tree and files list."}}},
      {166, {}, {{"mode | more", 1}}, kCleared, KeyPauseAt(2, "Press any Key")},
      {167,
       {{17, "Enter The Parallel Port Number (1-3):", "1"},
        {18, "Enter the Serial Com Port Number: (1-4):", "2"}},
       {{"mode lpt1: = com2:", 1}},
       kCleared,
       PauseOf(3),
       {{2, "Parallel To Serial Redirection"}, {3, "(Use the Below Menu option to reverse)"}}},
      {168,
       {{17, "Enter The Parallel Port Number that was Switched to Serial (1-3):", "1"}},
       {{"mode lpt1", 1}},
       kCleared,
       PauseOf(2)},
      {169,
       {{17, "Enter Lpt Number (1-3):", "1"},
        {18, "Enter Charaters Per Line (80 or 132):", "132"},
        {19, "Enter Lines Per Inch (6 or 8):", "8"}},
       {{"mode lpt1:132,8", 2}},
       kCleared,
       PauseOf(2),
       {{1, "Resetting Line Printer Specifications:"}}},
  };
}

// The prompts and status texts shared by codes 176 to 181. A change here alters the expectation of
// several cases at once.
const std::string kDriveLetterPrompt = "Enter Drive Letter, May Be Blank, (A:):";
const std::string kDrivePathPrompt = "Enter Drive Path, May Be Blank, (\\EXE):";
const std::string kFileNamePrompt = "Enter File Name (Test.txt):";
// The prompt with the answer "A:" takes 41 columns and the status text only 27. The blanks up to
// column 46 therefore check that nothing of the old prompt is left behind the status.
const std::string kDriveStatus = Blanked("Changing Drive Letter .....", 46);
const std::string kPathStatus = Blanked("Changing Drive Path .....", 46);
const std::string kFileStatus = Blanked("Using File Name .....", 46);
const std::string kMainMenuPause = "Press Any Key For Main Menu...";

// Status texts replace the prompts row by row, and each line starts below the status it belongs
// to. In code 177 the drive change still starts on row 20, below the last prompt, then the
// directory change on row 18 and pkzip back on row 20.
std::vector<ActionCase> ArchiveCases() {
  // A skipped step keeps its time: code 178 has no drive but changes directory at 1 s, and code
  // 176 skips both changes and still starts pkzip at 2 s. Code 175 is different: with an empty
  // path it still hands over a bare "cd", and its steps are 3 s apart.
  return {
      {171,
       {{16, "Enter Drive Letter (C:) :", "C:"},
        {17, "Enter Path, (May be left Blank), (\\EXE):", "\\TEMP"}},
       {{"C:", 18, 0}, {"Cd\\TEMP", 17, 1}, {"del *.*", 19, 2}},
       kOverMenu,
       AtOnce(),
       {{16, "Changing Drive"}, {17, "Changing Directory"}, {18, "Deleting Files"}}},
      {172,
       {{16, "Enter Drive Letter (A:):", "A:"},
        {17, "Enter Drive Letter and/or path (C:\\EXE):", "C:\\EXE"}},
       {{"xcopy A:*.* C:\\EXE /s", 18}},
       kOverMenu,
       AtOnce()},
      {173,
       {{16, "Enter Drive Letter (A:):", "A:"}, {17, "Enter Path, May Be Blank, (\\EXE):", ""}},
       {{"xcopy A:*.*  /e", 18}},
       kOverMenu,
       AtOnce()},
      {174,
       {{16, "Enter Drive Letter (A:):", "A:"},
        {17, "Enter Path, May Be Blank, (\\EXE):", "\\DATA"},
        {18, "Enter Zip File Name (TEST.ZIP):", "TEST.ZIP"}},
       {{"A:", 19, 0}, {"Cd\\DATA", 17, 1}, {"pkzip -rp TEST.ZIP *.*", 19, 2}},
       kOverMenu,
       PauseOf(4),
       {{16, Blanked("Changing Drive", 36) + kFill},
        {17, Blanked("Changing Directory", 36)},
        {18, Blanked("Zipping File", 36)}}},
      {175,
       {{16, "Enter Drive Letter (A:):", "A:"},
        {17, "Enter Path, May Be Blank (\\EXE):", ""},
        {18, "Enter File Name To Unzip (TEST.ZIP):", "TEST.ZIP"}},
       {{"A:", 17, 0}, {"cd", 18, 3}, {"Pkunzip -d TEST.ZIP", 19, 6}},
       kOverMenu,
       AtOnce(),
       {{16, Blanked("Changing Drive", 36) + kFill},
        {17, Blanked("Changing Directory", 36)},
        {18, Blanked("UnZipping File", 36)}}},
      // Nothing given: no change runs, the status lines show all the same.
      {176,
       {{17, kDriveLetterPrompt, ""}, {18, kDrivePathPrompt, ""}, {19, kFileNamePrompt, ""}},
       {{"pkzip -vt ", 20, 2}},
       kOverMenu,
       KeyPauseAt(21, kMainMenuPause),
       {{17, kDriveStatus + kFill}, {18, kPathStatus + kFill}, {19, kFileStatus + kFill}}},
      {177,
       {{17, kDriveLetterPrompt, "A:"},
        {18, kDrivePathPrompt, "\\ZIPS"},
        {19, kFileNamePrompt, "T.ZIP"}},
       {{"A:", 20, 0}, {"cd\\ZIPS", 18, 1}, {"pkzip -v T.ZIP", 20, 2}},
       kOverMenu,
       KeyPauseAt(21, kMainMenuPause),
       {{17, kDriveStatus}, {18, kPathStatus}, {19, kFileStatus}}},
      {178,
       {{17, kDriveLetterPrompt, ""},
        {18, kDrivePathPrompt, "\\ZIPS"},
        {19, kFileNamePrompt, "T.ZIP"}},
       {{"cd\\ZIPS", 18, 1}, {"zip2exe T.ZIP", 20, 2}},
       kOverMenu,
       KeyPauseAt(21, kMainMenuPause),
       {{17, kDriveStatus}, {18, kPathStatus}, {19, kFileStatus}}},
      {179,
       {{17, kDriveLetterPrompt, "A:"},
        {18, kDrivePathPrompt, ""},
        {19, kFileNamePrompt, "README.TXT"}},
       {{"A:", 20, 0}, {"type README.TXT | more", 1, 2}},
       kCleared,
       KeyPauseAt(2, kMainMenuPause)},
      {181,
       {{17, kDriveLetterPrompt, "C:"}, {18, kDrivePathPrompt, "\\BIN"}},
       {{"C:", 19, 0},
        {"cd\\BIN", 18, 1},
        {"dir *.exe | more", 20, 2},
        {"dir *.com | more", 21, 2},
        {"dir *.bat | more", 22, 2}},
       kOverMenu,
       KeyPauseAt(23, kMainMenuPause),
       {{17, kDriveStatus}, {18, kPathStatus}, {19, Blanked("Locating Files Requested....", 46)}}},
      {229,
       {},
       {},
       kOverMenu,
       PauseOf(3),
       {{18, "---   This Function will wait until the rest of the menu options are full    ---"}}},
  };
}

// The Requested Option items: nothing shown, nothing run, no wait.
std::vector<ActionCase> ReservedCases() {
  std::vector<ActionCase> cases;
  // Both ends are included, so {199, 199} is a single code. The ranges give 8 + 1 + 9 + 9 + 8 = 35
  // cases.
  const std::pair<int, int> ranges[] = {{182, 189}, {199, 199}, {201, 209}, {211, 219}, {221, 228}};
  for (auto [first, last] : ranges) {
    // With nothing asked, run or shown, each of these cases also gets the comparison of the whole
    // screen at the end of CheckAction, and the clock must still be at 0.
    for (int code = first; code <= last; ++code)
      cases.push_back({code, {}, {}, kOverMenu, AtOnce()});
  }
  return cases;
}

std::vector<ActionCase> AllCases() {
  std::vector<ActionCase> all;
  // The braced list holds function pointers, which works only while all the case functions share
  // one signature. A new function must be added here, or its cases never run.
  for (auto group : {SystemCases, FileCases, DiskCases, UtilityCases, FormatCases, VersionPortCases,
                     ArchiveCases, ReservedCases}) {
    // The vector returned by group() lives until this loop ends, so its cases can be moved out
    // instead of copied.
    for (ActionCase& c : group()) all.push_back(std::move(c));
  }
  return all;
}

// Characters of a UTF-8 text.
int CharCount(const std::string& utf8) {
  int count = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts once, by
  // its first byte. For C3 BC, the first byte masks to C0 and counts, the second masks to 80 and
  // doesn't: one character.
  for (char ch : utf8) count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// The bottom right cell stands for the whole picture. This holds as long as an action that keeps
// the menu writes nothing into that corner.
bool MenuVisible(const Screen& screen) {
  return screen.At(kRows, kMaxColumns).code == test::kMenuFill;
}

void CheckAction(const ActionCase& c) {
  ActionHarness h;
  // All answers are queued before the run, in the order of the asks, because the action reads them
  // while Run is working.
  for (const Asked& ask : c.asks) h.keys.Line(ask.typed);
  // The key is queued even for actions that need none. Whether it is still there afterwards shows
  // if the action waited for a key.
  h.keys.After(100).Press("k");  // late enough that every timed pause runs out first

  ASSERT_TRUE(h.Run(c.code));

  // Fatal on a mismatch, because the loop below indexes both lists with the same i.
  ASSERT_EQ(h.keys.entered.size(), c.asks.size()) << "answers read";
  for (std::size_t i = 0; i < c.asks.size(); ++i) {
    const Asked& ask = c.asks[i];
    const std::string shown = ask.prompt + ask.typed;
    EXPECT_EQ(h.keys.entered[i].row, ask.row) << ask.prompt;
    // Reads the screen as recorded when the answer was entered, since later steps may clear or
    // overwrite the row. Code 71 asks on row 17 and then clears the screen. The byte length serves
    // as the column count because these texts are plain ASCII.
    EXPECT_EQ(RowText(h.keys.entered[i].screen, ask.row, 1, static_cast<int>(shown.size())), shown);
  }

  const auto& runs = h.interpreter.runs;
  // Also fatal on a mismatch: it guards the indexing below and catches an extra line as well as
  // one not handed over.
  ASSERT_EQ(runs.size(), c.runs.size());
  for (std::size_t i = 0; i < c.runs.size(); ++i) {
    EXPECT_EQ(runs[i].line, c.runs[i].line);
    EXPECT_EQ(runs[i].row, c.runs[i].row) << c.runs[i].line;
    EXPECT_DOUBLE_EQ(runs[i].seconds, c.runs[i].seconds) << c.runs[i].line;
  }
  // Code 229 and the reserved codes run nothing, and back() on an empty vector is undefined.
  if (!runs.empty()) {
    // Only the last line is checked. Code 179 changes drive on row 20 before its final line starts
    // on row 1 of a cleared screen, and `cleared` speaks for that final line.
    EXPECT_EQ(runs.back().menu_visible, !c.cleared) << "menu at the last line";
  }
  // The same flag must hold once the action has returned, so an action may not redraw the menu
  // itself or clear it after its last line.
  EXPECT_EQ(MenuVisible(h.screen()), !c.cleared) << "menu at the end";

  for (const Shown& s : c.shows) {
    // The width is counted in characters because the fill text need not be ASCII; a byte count
    // could read too many columns.
    EXPECT_EQ(RowText(h.screen(), s.row, 1, CharCount(s.text)), s.text) << "row " << s.row;
  }

  const double end = test::Seconds(h.clock.Monotonic());
  // Without a line, the wait is measured from the start of the action: code 229 must end with the
  // clock at 3 s.
  const double last_run = runs.empty() ? 0 : runs.back().seconds;
  const bool takes_key =
      c.key_pause_before_run || c.end.how == Ending::kKeyPause || c.end.how == Ending::kKeyWait;
  // Checked in both directions: an action that should take a key must use up the queue, and any
  // other must leave the key there, even after a timed pause.
  EXPECT_EQ(h.keys.Empty(), takes_key) << "the late key was taken";
  switch (c.end.how) {
    case Ending::kAtOnce:
      // Also fits code 146: its key arrives at 100 s, debug starts then, and the clock must still
      // read 100 s at the end.
      EXPECT_DOUBLE_EQ(end, last_run) << "returns at once";
      break;
    case Ending::kPause:
      // In code 174 the last line starts at 2 s and the pause is 4 s, so the clock must end at 6
      // s.
      EXPECT_DOUBLE_EQ(end - last_run, c.end.seconds) << "pauses after the last line";
      break;
    case Ending::kKeyPause:
      // Only the message is checked here; that the action really waited follows from the late key
      // having been taken.
      EXPECT_EQ(RowText(h.screen(), c.end.row, 1, static_cast<int>(c.end.text.size())), c.end.text);
      break;
    case Ending::kKeyWait:
      // Compares with the screen recorded right after the last line, so any message added while
      // waiting makes the case fail.
      EXPECT_EQ(test::ScreenText(h.screen()), test::ScreenText(h.interpreter.screen_after_last))
          << "a key wait shows nothing";
      break;
  }
  // Code 229 doesn't come here because it lists a text in `shows`; this is for the reserved codes.
  if (c.asks.empty() && c.runs.empty() && c.shows.empty()) {
    EXPECT_EQ(test::ScreenText(h.screen()), test::ScreenText(h.menu_picture)) << "nothing shown";
  }
}

// A fatal assertion leaves only CheckAction, so the loop goes on with the next case and one run
// can report several failing actions.
TEST(CommandActionsTest, EveryActionAsksRunsAndEndsAsListed) {
  for (const ActionCase& c : AllCases()) {
    // Adds the code to every failure message from CheckAction, whose checks don't name the action
    // themselves.
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    CheckAction(c);
  }
}

}  // namespace
}  // namespace vk
