#pragma once

// The /? pages of the DOS utilities, one string each, lines split at '\n'.

#include <string_view>

namespace vk::dos::help {

inline constexpr std::string_view kAttrib =
    "Shows or changes the attributes of files.\n"
    "\n"
    "ATTRIB [+R | -R] [+A | -A] [+S | -S] [+H | -H] [[drive:][path]filename] [/S]\n"
    "\n"
    "  +   Sets an attribute.           -   Clears an attribute.\n"
    "  R   Read-only: the file cannot be written.\n"
    "  A   Archive: the file changed since it was last backed up.\n"
    "  S   System file.                 H   Hidden file.\n"
    "  /S  Works through the files of every directory below as well.\n"
    "\n"
    "Read-only is the host's write permission; A, S and H are kept beside the\n"
    "file, as file servers for DOS and Windows keep them. Names that begin with\n"
    "a dot are always hidden.";

inline constexpr std::string_view kFind =
    "Looks for a string of text in files.\n"
    "\n"
    "FIND [/V] [/C] [/N] [/I] \"string\" [drive:][path]filename [...]\n"
    "\n"
    "  /V        Shows the lines that do not hold the string.\n"
    "  /C        Shows only how many lines hold it.\n"
    "  /N        Shows the number of each line before it.\n"
    "  /I        Matches capital and small letters alike.\n"
    "  \"string\"  The text to look for, between double quotes.";

inline constexpr std::string_view kTree =
    "Draws the directories of a drive or path as a tree.\n"
    "\n"
    "TREE [drive:][path] [/F] [/A]\n"
    "\n"
    "  /F   Shows the files of each directory too.\n"
    "  /A   Draws with plain ASCII characters instead of line characters.";

inline constexpr std::string_view kXcopy =
    "Copies files, and with /S or /E the directories below them.\n"
    "\n"
    "XCOPY source [destination] [/S] [/E] [/V] [/Y | /-Y]\n"
    "\n"
    "  source       The files to copy; * and ? stand for any characters.\n"
    "  destination  Where the copies go (the current directory when left out).\n"
    "  /S           Copies directories below as well, but not empty ones.\n"
    "  /E           Copies directories below as well, empty ones included.\n"
    "  /V           Checks each copy (always done on this host).\n"
    "  /Y           Replaces files without asking.  /-Y  Asks first.";

inline constexpr std::string_view kMem =
    "Shows how the memory of the machine is used.\n"
    "\n"
    "MEM [/C | /D | /P]\n"
    "\n"
    "  /C   Shows what holds the memory below 1 MB.\n"
    "  /D   Shows the memory drivers and their figures as well.\n"
    "  /P   Shows the programs and drivers the machine reports as loaded.";

inline constexpr std::string_view kMode =
    "Shows and sets the modes of the printer ports, serial ports and console.\n"
    "\n"
    "MODE [/STATUS]                  Shows the state of every device.\n"
    "MODE LPTn[:] [cols][,[lines][,retry]]\n"
    "                                Sets a parallel printer: 80 or 132\n"
    "                                columns, 6 or 8 lines per inch.\n"
    "MODE LPTn[:] = COMm[:]          Sends what is printed on LPTn to COMm.\n"
    "MODE LPTn[:]                    Ends that and shows LPTn again.\n"
    "MODE COMm[:] baud[,parity[,data[,stop[,retry]]]]\n"
    "                                Sets a serial port: baud 11 to 19 (the\n"
    "                                first two digits), parity N, E, O, M or S,\n"
    "                                5 to 8 data bits, 1, 1.5 or 2 stop bits.\n"
    "MODE CON                        Shows the console's columns and lines.\n"
    "\n"
    "  retry   E: report an error when the port is busy, B: report busy,\n"
    "          P: keep trying, R: report ready, N: do not retry.\n"
    "  The keyword forms COLS=, LINES=, BAUD=, PARITY=, DATA=, STOP= and\n"
    "  RETRY= may be used instead. Settings last while the program runs; no\n"
    "  port of the host is touched.";

inline constexpr std::string_view kChkdsk =
    "Reports on a drive: its size, what its files take and what is free.\n"
    "\n"
    "CHKDSK [drive:][[path]filename] [/F] [/V]\n"
    "\n"
    "  /F   Asks for repairs; this host makes none, its own file system\n"
    "       checks look after the disk.\n"
    "  /V   Shows each file as it is counted.\n"
    "  Ctrl+C stops the counting.";

inline constexpr std::string_view kSetver =
    "Shows or changes the table of DOS versions reported to programs.\n"
    "\n"
    "SETVER [drive:path]                       Shows the table.\n"
    "SETVER [drive:path] filename n.nn         Reports version n.nn to it.\n"
    "SETVER [drive:path] filename /DELETE [/QUIET]\n"
    "                                          Takes it out of the table.\n"
    "\n"
    "Changes last while the program runs.";

}  // namespace vk::dos::help
