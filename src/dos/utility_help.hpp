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

inline constexpr std::string_view kCommand =
    "Starts another command interpreter.\n"
    "\n"
    "COMMAND [/E:nnnnn] [/C command | /K command]\n"
    "\n"
    "  /E:nnnnn    The size of its environment in bytes (160 to 32768).\n"
    "  /C command  Runs the command and comes back at once.\n"
    "  /K command  Runs the command, then stays at the prompt.\n"
    "\n"
    "  The new interpreter has a copy of the environment: what SET, PATH and\n"
    "  PROMPT change there is gone after EXIT. The current directories stay\n"
    "  as it leaves them.";

inline constexpr std::string_view kDoskey =
    "Recalls command lines, edits them, and keeps macros.\n"
    "\n"
    "DOSKEY [/REINSTALL] [/HISTORY] [/MACROS] [macroname=[text]]\n"
    "\n"
    "  /REINSTALL       Starts afresh: no history and no macros.\n"
    "  /HISTORY or /H   Shows the lines kept.\n"
    "  /MACROS or /M    Shows every macro.\n"
    "  macroname=text   Makes a macro, typed at the prompt as a command;\n"
    "                   macroname= alone removes it. In its text:\n"
    "                   $1-$9 and $* what follows the name, $T between two\n"
    "                   commands, $G > $L < $B | and $$ $.\n"
    "\n"
    "  Up, Down   earlier and later lines     F7   the lines kept, numbered\n"
    "  F8         the next line that begins   F9   a line picked by number\n"
    "             with what is typed          Esc  clears the line\n"
    "  Ctrl+T     between two commands (shown as \x14)\n"
    "  Without DOSKEY too: F1 takes one character of the last line, F3 the\n"
    "  rest of it, F5 makes the line typed the one F1 and F3 take from.";

inline constexpr std::string_view kMore =
    "Shows text a screenful at a time.\n"
    "\n"
    "MORE < [drive:][path]filename\n"
    "command | MORE\n"
    "MORE [drive:][path]filename [...]\n"
    "\n"
    "  After each screenful it shows -- More -- and waits for a key.\n"
    "  With nothing to read it ends at once.";

inline constexpr std::string_view kPkzip =
    "Packs files into a zip archive, or shows what one holds.\n"
    "\n"
    "PKZIP [-r] [-p] [-ex] zipfile [file...]\n"
    "PKZIP -v[t] zipfile\n"
    "\n"
    "  zipfile  The archive (.ZIP is added when no extension is typed).\n"
    "  file     What to pack; * and ? stand for any characters (all files\n"
    "           when left out).\n"
    "  -r       Takes the files of the directories below as well.\n"
    "  -p       Keeps the directories in the names stored.\n"
    "  -ex      Packs as tightly as it can, more slowly (-en: the normal way).\n"
    "  -v       Shows the archive's files; -vt also tests each one.";

inline constexpr std::string_view kPkunzip =
    "Takes files out of a zip archive.\n"
    "\n"
    "PKUNZIP [-d] [-o] [-t] [-v] zipfile [directory\\] [file...]\n"
    "\n"
    "  directory\\  Where the files go (the current directory when left out).\n"
    "  file        Which files to take; * and ? stand for any characters.\n"
    "  -d          Makes the directories stored with the names.\n"
    "  -o          Replaces files without asking.\n"
    "  -t          Tests the archive's files.  -v  Shows them.\n"
    "\n"
    "  A name that would lead outside the directory, a link or a file that\n"
    "  needs a password is passed over with a message.";

inline constexpr std::string_view kChoice =
    "Waits for the user to pick one of a set of keys; the exit code tells\n"
    "which (1 for the first), for IF ERRORLEVEL.\n"
    "\n"
    "CHOICE [/C[:]keys] [/N] [/S] [/T[:]c,nn] [text]\n"
    "\n"
    "  /C[:]keys  The keys allowed (YN when left out).\n"
    "  /N         Shows no list of keys after the text.\n"
    "  /S         Capital and small letters are different keys.\n"
    "  /T[:]c,nn  Takes key c by itself after nn seconds (0 to 99).\n"
    "  text       What is shown before the list of keys.";

inline constexpr std::string_view kDeltree =
    "Deletes a directory with everything in it, or files.\n"
    "\n"
    "DELTREE [/Y] [drive:]path [[drive:]path [...]]\n"
    "\n"
    "  /Y    Deletes without asking for each one.\n"
    "  path  A directory or file; * and ? stand for any characters.";

inline constexpr std::string_view kMove =
    "Moves files to another directory, or renames a directory.\n"
    "\n"
    "MOVE [/Y | /-Y] [drive:][path]filename[,...] destination\n"
    "MOVE [drive:][path]dirname1 dirname2\n"
    "\n"
    "  destination  A directory, or a new name when one file is moved.\n"
    "  /Y           Replaces a file of the same name without asking.\n"
    "  /-Y          Asks first (the default).";

inline constexpr std::string_view kSort =
    "Sorts lines of text and shows or writes them in order.\n"
    "\n"
    "SORT [/R] [/+n] [[drive:][path]filename] [> [drive:][path]filename]\n"
    "SORT [/R] [/+n] < [drive:][path]filename\n"
    "command | SORT [/R] [/+n]\n"
    "\n"
    "  /R   Sorts from Z to A.\n"
    "  /+n  Compares the lines from column n on (1 is the first).\n"
    "  Capital and small letters sort alike.";

}  // namespace vk::dos::help
