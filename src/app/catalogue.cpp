#include "app/catalogue.hpp"

namespace vk {

namespace {

struct MenuText {
  const char* title;
  const char* description;
  std::array<const char*, kItemSlots> items;
};

// Descriptions stay within 79 characters: one of 80 would fill column 80 of
// row 25, which a shorter, odd-length description does not overwrite.
// Item texts keep their padding blanks: within a menu they share one width so the
// highlight bar and the box edges line up.
const MenuText kMenus[] = {
    {" A ",
     "Display Information About Professional Velkarion.",
     {" About The Program   ", " Keyboard Commands   ", " Its' Heritage       ",
      " PROGRAM DISCLAMER   ", " DOS USE WARNING !   ", " README FIRST !!!!   ",
      " Reserved Slot       "}},
    {" B ",
     "Make Changes In Menu's color and Design.",
     {" Back Ground Color     ", " Fore Ground Color     ", " High-Lite Color       ",
      " Back Ground Character ", " SAVE MENU OPTIONS     ", " Top Position of Menu  ",
      " Time Display on/off   ", " Date Display on/off   ", " Screen Blank on/off   "}},
    {" C ",
     "Select The Dos Function You Want To Do.",
     {" Return To Dos     ", " Shell To Dos      ", " Show Dos Version  ", " Reset System Time ",
      " Reset System Date ", " Memory Availible  ", " Printer  Ports.   ", " Change   Prompt   ",
      " Tree   Structure  "}},
    {" D ",
     "Select built-in other program options.",
     {" Date Search/Calender ", " Large Digital Clock  ", " Slide  Control  Menu ",
      " Button Control  Menu ", " VGA Color Code Table ", " Color Selection Menu ",
      " Slide Bar Controls   ", " ASCII Charaters Table", " CHANGE DRIVE LETTER "}},
    {" E ",
     "Modifie Files and Directories.",
     {" Make   Directory ", " Delete Directory ", " Rename Directory ", " Change Directory ",
      " Make   File      ", " Copy   File      ", " Delete File      ", " Rename File      ",
      " Show   Files     "}},
    {" F ",
     "Set and Show File and Disk Attributes.",
     {" Set  Read  Only ON  ", " Set  Read  Only OFF ", " Set Archive Set ON  ",
      " Set Archive Set OFF ", " Set Hidden File ON  ", " Set Hidden File OFF ",
      " Set Systen File ON  ", " Set System File OFF ", " All File Attributes "}},
    {" G ",
     "File Sort and Display Functions.",
     {" Sort By Name      ", " Sort By Size      ", " Sort By Date      ", " Sort By Extension ",
      " Display Sub Dir   ", " Display Sub Wide  ", " Display Sub Page  ", " Display Volume    ",
      " Display Version   "}},
    {" H ",
     "File And Drive Repair Sections and Functions.",
     {" Format Disk           ", " System Format Disk    ", " Partition Disk        ",
      " Check   Disk          ", " Recover File          ", " Recover Disk          ",
      " Fix Allocation Table  ", " Repair Bad  Sectors   ", " Unformat A Drive      "}},
    {" I ",
     "Path, Enviorment, and Verify Functions. ",
     {" Disk Copy            ", " Disk Compare         ", " Create Bootable disk ",
      " Verify Set To ON     ", " Verify Set To OFF    ", " See Enviorment Set   ",
      " See Directory Path   ", " Set Enviorment       ", " Set New Path Setting "}},
    {" J ",
     "Label, Assign, View, and Delete Functions.",
     {" Change Disk Label    ", " View A File          ", " Assign Drive Lettter ",
      " Text Search A File   ", " Backup  A File       ", " Restore A File       ",
      " Check Verify Status  ", " Debug Option List    ", " UnDelete A File      "}},
    {" K ",
     "Mode, File Conversions, and Dos Switch Functions.",
     {" Convert Exe File To Com File ", " Load Extended ASCII Table    ",
      " Check Joined Drives          ", " Reset Printer to LPT 1       ",
      " Reset Printer To LPT 2       ", " Reset Printer to LPT 3       ",
      " Show Dos Mode Options        ", " Show DIR Statement Options   ",
      " Show Undelete Dos Options    "}},
    {" L ",
     "View System Files, and Load Devices Into Memory.",
     {" View Your AUTOEXEC.BAT File   ", " View Your CONFIG.SYS   File   ",
      " Load Dir. Info.   Into Memory ", " Load ANSI.SYS     Into Memory ",
      " Load DRIVER.SYS   Into Memory ", " Load SMARTDRV.SYS Into Memory ",
      " Load HIMEM.SYS    Into Memory ", " Load KEYBOARD.SYS Into Memory ",
      " Load MOUSE.SYS    Into Memory "}},
    {" M ",
     "Set Files, Buffers, and Break Control, Checks Also.",
     {" Set Program Break Control ON  ", " Set Program Break Control OFF ",
      " Load A Device Into Memory     ", " Set Dos Files   Statement     ",
      " Set Dos Buffers Statement     ", " Check Dos Files   Setting     ",
      " Check Dos Buffers Setting     ", " Check Program Break  Status   ",
      " Check Set Enviorment Status   "}},
    {" N ",
     "Special and Custom Format Options and MS Program Shells",
     {" View Files On Any Drive    ", " Unformat Drive Test        ",
      " Restore Disk Partitions    ", " Quick Drive Format         ",
      " Unconditional Drive Format ", " Custom Size Floppy  Format ",
      " Custom Hard Drive   Format ", " Run MS System Anti-Virus   ",
      " Run MS System Diagnostics  "}},
    {" O ",
     "Command-Line Editor, Prompt Styles, File Sharing, Debugger, Drive Letter, Shell",
     {" Install Doskey For Macros ", " Change Prompt to Dir.     ", " Change Prompt to Time     ",
      " Change Prompt to Date     ", " Enable File Sharing/Lock  ", " List/Load Debug Options   ",
      " Reassign Drive Letters    ", " Reset Drive Letters Back  ", " Load M.S.(tm) DosShell    "}},
    {" P ",
     "Version Table And Reports, Memory Tables, Environment Size, Modem, Directories.",
     {" Display Dos Setver Table   ", " Change Dos Version Report  ",
      " Delete Dos Version Change  ", " Program Memory  Table      ",
      " Driver  Memory  Table      ", " Memory  Useage  Table      ",
      " Set Command.Com Enviorment ", " Complete Modem Information ",
      " List Directories Only      "}},
    {" Q ",
     "Files By Attribute, File Tree, Port Settings, Parallel/Serial Redirect, Printer",
     {" Display  Read   Only files ", " Display Hidden  Only Files ",
      " Display Archive Only Files ", " Display System  Only Files ",
      " Display File Tree and Files", " List Active MODE Settings  ",
      " Redirect Parallel to Serial", " Reverse Parallel Redirect  ",
      " Set Parallel Printer Port  "}},
    {" R ",
     "Delete All Files, Copy Directory Trees, Zip Archive Functions, Show A Text File",
     {" Delete All Files in Directory             ",
      " Copy All Files\\Sub Directories WO\\Empties  ",
      " Copy All Files\\Sub Directories W\\ Empties  ",
      " Create Zip File With All Directories\\Files ",
      " UnZip File With All Directories And Files  ",
      " Show PKzip\\Unzip File Technical Attrib (VL)",
      " Show PKzip\\Unzip File Technical Attrib (HL)",
      " Create a Self Extracting Zip File (Zip2EXE)",
      " Display any Text file on any Drive\\Path    "}},
    {" S ",
     "List Programs And Batch Files Of A Directory, Slots Reserved For Future Options",
     {" List all EXE, COM, and BAT Files ", " Requested Option ", " Requested Option ",
      " Requested Option ", " Requested Option ", " Requested Option ", " Requested Option ",
      " Requested Option ", " Requested Option "}},
    {" T ",
     "The Eight System Information Screens And One Reserved Slot.",
     {" Hardware Information ", " Memoery  Information ", " Video    Information ",
      " Dos      Information ", " Mouse    Information ", " Shells   Information ",
      " Drives   Information ", " Network  Information ", " Requested Option     "}},
    {" U ",
     "Slots Reserved For Options Still To Come.",
     {" Requested Option ", " Requested Option ", " Requested Option ", " Requested Option ",
      " Requested Option ", " Requested Option ", " Requested Option ", " Requested Option ",
      " Requested Option "}},
    {" V ",
     "Slots Reserved For Options Still To Come.",
     {" Requested Option ", " Requested Option ", " Requested Option ", " Requested Option ",
      " Requested Option ", " Requested Option ", " Requested Option ", " Requested Option ",
      " Requested Option "}},
    {" W ",
     "Reserved Slots, And The System Report Item (Shows A Notice Only).",
     {" Requested Option ", " Requested Option ", " Requested Option ", " Requested Option ",
      " Requested Option ", " Requested Option ", " Requested Option ", " Requested Option ",
      " Gather All Dos System Info. And Print to system.txt"}},
    {" X ",
     "Start The Dos Command Interpreter, Or Leave The Program.",
     {" Shell     to      Dos ", " Exit      To      Dos "}},
};

}  // namespace

MenuCatalogue FillCatalogue() {
  MenuCatalogue catalogue;
  int index = 0;
  for (const MenuText& text : kMenus) {
    Menu& menu = catalogue.menus[static_cast<std::size_t>(index++)];
    menu.title = text.title;
    menu.description = text.description;
    for (std::size_t k = 0; k < kItemSlots; ++k) {
      if (text.items[k] != nullptr) menu.items[k] = text.items[k];
    }
  }
  return catalogue;
}

int MenuCount(const MenuCatalogue& catalogue) {
  int count = 0;
  while (count < kMenuSlots && !catalogue.menus[static_cast<std::size_t>(count)].title.empty()) {
    ++count;
  }
  return count;
}

int ItemCount(const Menu& menu) {
  int count = 0;
  while (count < kItemSlots && !menu.items[static_cast<std::size_t>(count)].empty()) ++count;
  return count;
}

}  // namespace vk
