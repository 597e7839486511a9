#include "app/text_pages.hpp"

#include <string_view>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "console/failure.hpp"

namespace vk {

namespace {

// Each page: its height, its lines, then "stop". Pages in PageId order.
constexpr std::string_view kPageRecords[] = {
    // AboutPage1
    "9",
    " Professional Velkarion is an easy to use Velkarion System",
    "that allows many advanced Dos Command Line Switches and   ",
    "Commands, Making the use of such commands much easier and ",
    "faster, without having to remenber all the command line Info.",
    "and switch functions. Its a utility that you won't want to  ",
    "be without, Just highlight the option you want to use, and  ",
    "answer the drive, file, or specifications question(s).      ",
    "Most Commands require you enter (With This Program) only a  ",
    "few letters at most. Be sure to read the Warning Section.  ",
    "stop",
    // AboutPage2
    "11",
    " Some of nicer functions on this program, allow for such     ",
    "options as custom floppy format, to format any type of floppy",
    "disk, enter the drive letter and the floppy disk size, (160  ",
    "Bytes to 2.88 Megabytes), no matter what your hardware and ",
    "floppy drive is like, another is the quick format, you can ",
    "Format a floppy in about 2 seconds. There are also many info.",
    "Functions that will return current dos system sets and values.",
    "And many functions that will allow quick system changes that",
    "would otherwise require autoexec.bat and config.sys file ",
    "Changes.",
    " Version 4.0 Now Has Over 100 System Specifications .... ",
    "stop",
    // KeysPage
    "12",
    "Velkarion is very 'User Friendly'. The Selections across the",
    "top display can be selected using the left/right cursor",
    "keys, or by pressing the key of the first letter of the",
    "desired selection. If theres more than one selection with",
    "the same starting letter, pressing the same letter again",
    "will move to the next selection.",
    "The Sub selections can be selected by using the up/down",
    "cursor keys and pressing the ENTER key, or by pressing the",
    "number key for the desired selection. If the number key is",
    "used, no ENTER key is necessary. This method allows almost",
    "any selection to be made with only a couple of key strokes.",
    "stop",
    // HeritagePage
    "10",
    "Velkarion was designed for users to be able to use many Dos  ",
    "Commands without having to remember there functions and   ",
    "switches and option strings, it saves a lot of time and",
    "in many cases can invoke commands with just one keystroke.  ",
    "Most options will work with Dos 3.1 or higher, althou some",
    "require Dos 5.0 and Higher. Again make sure to have the  ",
    "statement : SET PATH C:\\DOS for dos files in the Dos Dir.   ",
    "in drive C. in your autoexec.bat file. And place Velkarion  ",
    "in your Dos Directory, so it can be used anytime in any dir.",
    "stop",
    // DisclaimerPage
    "5",
    " In no way will I the Programer be responsible for any       ",
    "damages arising from the use of this program, the user       ",
    "assumes all risks by using this program ! It is strongly     ",
    "advised that you read up on the dos commands to understand   ",
    "what there for and what they do before using this program !  ",
    "stop",
    // WarningPage
    "5",
    " Please be careful when using this program, Some of these ",
    "Dos Commands like: Format, Parttition, Delete, etc, Can   ",
    "damage your hard drive if used incorrectly, MAKE SURE YOU ",
    "UNDERSTAND WHAT THERE FOR BEFORE USING !!!!, Read the Docs",
    "that come with your computers DOS carefully first.        ",
    "stop",
    // ReadmePage
    "11",
    "Please Note the following restrictions when using Velkarion",
    "Have it loaded in your Dos Dirctory with all your Dos Files",
    "Have your path set in autoexec.bat to: SET PATH=C:\\DOS     ",
    "Some options require that Pkzip\\Pkunzip be in the Dos Dir. ",
    "Some options require that msd.exe\\msav.exe be in Dos Dir.  ",
    "                                                           ",
    "                                                           ",
    "                                                           ",
    "                                                           ",
    "                                                           ",
    "                                                           ",
    "stop",
    // DebugPage
    "10",
    "A:Assemble a Statement into Memory  M:Move a Block of Data ",
    "C:Compare two blocks of Memory      N:Names A File         ",
    "D:Display a Block of Memory         O:Outputs a Char. File ",
    "E:Enter Data Into Memory            Q:Quits (End) Debug    ",
    "F:Fill a Block of Memory With Data  R:Show Register Content",
    "G:Start Executing A Program         S:Search Memory Value  ",
    "H:Add and Substract two hex numbers T:Execute one Instruct ",
    "I:Read a Charater from a port       U:Unassenbles a Stat   ",
    "L:Loads a file into Memory          W:Writes file to Disk  ",
    "stop",
    // BackColorPage
    "3",
    "Current Back Ground Color Number is",
    "Enter a NEW Color between 0 and 15, or ENTER for No Change.",
    "stop",
    // ForeColorPage
    "3",
    "Current Fore Ground Color Number is",
    "Enter a NEW Color between 0 and 15, or ENTER for No Change.",
    "stop",
    // HighLitePage
    "3",
    "Current High Light  Color Number is",
    "Enter a NEW Color between 0 and 31, or ENTER for No Change.",
    "stop",
    // BackCharPage
    "4",
    "Current Back Ground Character is",
    "Enter a NEW Character Number, or ENTER for No Change.",
    "May I suggest: 176-182, 219-255,",
    "stop",
    // TopPositionPage
    "3",
    "Current Top Position of the Menu is",
    "Enter a NEW Number between 0 and 9, or ENTER for No Change.",
    "stop",
    // TimePage
    "1",
    "        Press a Key To turn The TIME Display",
    "stop",
    // DatePage
    "1",
    "        Press a Key To turn The DATE Display",
    "stop",
    // BlankPage
    "5",
    "   Press a Key To turn Automatic Screen Blanking ",
    " When Screen Blanking is on, the display will turn off if",
    " no key is pressed within 3 minutes. To see this work, turn",
    " Screen Blanking ON, presss a key to return to the menu..",
    " Then set back a relax for 3 minutes.",
    "stop",
};

std::vector<TextPage> ReadPages() {
  std::vector<TextPage> pages;
  bool in_page = false;
  for (std::string_view record : kPageRecords) {
    if (!in_page) {
      pages.push_back({std::stoi(std::string(record)), {}});
      in_page = true;
    } else if (record == "stop") {
      in_page = false;
    } else {
      pages.back().lines.emplace_back(record);
    }
  }
  return pages;
}

constexpr int kBoxColumn = 8;
constexpr int kBoxWidth = 65;
constexpr int kTextColumn = 10;
constexpr int kLabelColumn = kBoxColumn + 3;  // the label follows two pieces of the bottom edge

}  // namespace

const TextPage& Page(PageId id) {
  static const std::vector<TextPage> pages = ReadPages();
  return pages.at(static_cast<std::size_t>(id));
}

void ShowPage(Console& console, const MenuSettings& settings, const TextPage& page, int first_row,
              PageKind kind) {
  const int f = RoundEven(settings.ForeGroundColor);
  const int frame = RoundEven(settings.HighLiteColor);
  const int text = RoundEven(settings.BackGroundColor);
  const int c = page.height;
  if (first_row + c + 2 > 25) throw ActionFailure("Page does not fit on the screen");
  const draw::Rect box{first_row, kBoxColumn, c + 2, kBoxWidth};

  console.SetColours(frame, f);
  draw::DrawBox(console, box, draw::LineStyle::kDouble);
  // A prompt page's label is the plain edge itself.
  if (kind == PageKind::kHelp) {
    draw::PrintAt(console, first_row + c + 1, kLabelColumn, " press a key ");
  }
  draw::DrawShadow(console, box);

  console.SetColours(text, f);
  int row = first_row;
  for (const std::string& line : page.lines) {
    draw::PrintAt(console, ++row, kTextColumn, line);
  }
  if (kind == PageKind::kHelp) console.WaitKeyDiscard();
}

}  // namespace vk
