#pragma once

// The /? pages of the interpreter's own commands, one string each, lines
// split at '\n'.

#include <string_view>

namespace vk::dos::help {

// One page: it is shown whole before the menu's key pause.
inline constexpr std::string_view kDir =
    "Lists the files and subdirectories of a directory.\n"
    "\n"
    "DIR [drive:][path][filename] [/P] [/W] [/B] [/L] [/S] [/A[:]attr] [/O[:]order]\n"
    "\n"
    "  [drive:][path][filename]  What to list; * and ? stand for any characters.\n"
    "  /P   Stops after each screenful until a key is pressed.\n"
    "  /W   Shows only the short names, five to a line.\n"
    "  /B   Shows only the names as the host spells them, one to a line.\n"
    "  /L   Shows the names in lower case.\n"
    "  /S   Lists the directory and every directory below it.\n"
    "  /A   Lists only the entries with the attributes given; /A alone, all of them:\n"
    "       D directories  R read-only  H hidden  A to be backed up  S system\n"
    "       - before a letter: those without it\n"
    "  /O   Lists in the order given; /O alone, directories first, then by name:\n"
    "       N name  E extension  S size (smallest first)  D date (oldest first)\n"
    "       G directories first\n"
    "       - before a letter: the other way round\n"
    "  /-P /-W /-B /-L /-S   Turn those switches off again.\n"
    "\n"
    "Each entry shows its short name (the host's own name in capitals when that\n"
    "is a valid 8.3 name, else a name made for it such as PROGRA~1), its size,\n"
    "the date and time of its last change, and its name as the host spells it.\n"
    "Either name may be typed; * and ? are matched against the host's name.";

inline constexpr std::string_view kBreak =
    "Shows or sets whether Ctrl+C is looked for more often.\n"
    "\n"
    "BREAK [ON | OFF]\n"
    "\n"
    "  Typed alone, BREAK shows the setting. Commands of this layer look for\n"
    "  Ctrl+C at every line of output whichever it is.";

inline constexpr std::string_view kCd =
    "Shows or changes the current directory.\n"
    "\n"
    "CHDIR [drive:][path]\n"
    "CHDIR [..]\n"
    "CD [drive:][path]\n"
    "CD [..]\n"
    "\n"
    "  ..   The directory above the current one.\n"
    "  Typed with a drive letter alone, CD shows that drive's current\n"
    "  directory; typed alone, the current drive's. Each drive keeps its own.";

inline constexpr std::string_view kChcp =
    "Shows the code page in use.\n"
    "\n"
    "CHCP [nnn]\n"
    "\n"
    "  This layer shows text in code page 437 only; asking for 437 is accepted,\n"
    "  any other page is refused.";

inline constexpr std::string_view kCls =
    "Clears the screen.\n"
    "\n"
    "CLS";

inline constexpr std::string_view kCopy =
    "Copies one or more files, or joins files into one.\n"
    "\n"
    "COPY [/Y | /-Y] [/A | /B] source [/A | /B] [+ source [/A | /B] [+ ...]]\n"
    "     [destination [/A | /B]] [/V]\n"
    "\n"
    "  source       The files to copy; * and ? stand for any characters.\n"
    "  destination  A directory or a file name for the copies (the current\n"
    "               directory when left out).\n"
    "  /A           A text file: it ends at the first Ctrl+Z; when written, a\n"
    "               Ctrl+Z is put at its end.\n"
    "  /B           A binary file: every byte is copied (the default).\n"
    "  /V           Checks each copy (always done on this host).\n"
    "  /Y           Replaces a file without asking.  /-Y  Asks first.\n"
    "\n"
    "  Files named with + between them are joined into the destination.\n"
    "  COPY CON file takes what is typed until Ctrl+Z (F6) and Enter.";

inline constexpr std::string_view kDate =
    "Shows the date and asks for a new one.\n"
    "\n"
    "DATE [mm-dd-yy]\n"
    "\n"
    "  Press Enter to keep the date. The host's clock is not set from here.";

inline constexpr std::string_view kDel =
    "Deletes one or more files.\n"
    "\n"
    "DEL [drive:][path]filename [/P]\n"
    "ERASE [drive:][path]filename [/P]\n"
    "\n"
    "  filename  The files to delete; * and ? stand for any characters.\n"
    "  /P        Asks before each file is deleted.\n"
    "  Deleting *.* asks first whether every file of the directory should go.";

inline constexpr std::string_view kEcho =
    "Shows a message, or turns the showing of commands on or off.\n"
    "\n"
    "ECHO [ON | OFF]\n"
    "ECHO [message]\n"
    "ECHO.\n"
    "\n"
    "  Typed alone, ECHO shows the setting. ECHO. shows an empty line.\n"
    "  With ECHO OFF a batch file's commands are not shown before they run,\n"
    "  and the prompt is not shown; @ before one line hides only that line.";

inline constexpr std::string_view kExit =
    "Leaves the command interpreter, back to the one or the menu it was\n"
    "started from.\n"
    "\n"
    "EXIT";

inline constexpr std::string_view kMd =
    "Makes a directory.\n"
    "\n"
    "MKDIR [drive:]path\n"
    "MD [drive:]path";

inline constexpr std::string_view kPath =
    "Shows or sets where programs and batch files are looked for.\n"
    "\n"
    "PATH [[drive:]path[;...]]\n"
    "PATH ;\n"
    "\n"
    "  Typed alone, PATH shows the search path; PATH ; clears it. Batch files\n"
    "  are looked for in the current directory first, then along the path;\n"
    "  programs of the host only along the path. The path is the variable\n"
    "  PATH of the environment, so SET PATH= and %PATH% work on it too.";

inline constexpr std::string_view kPause =
    "Waits for a key, showing \"Press any key to continue . . .\"\n"
    "\n"
    "PAUSE";

inline constexpr std::string_view kPrompt =
    "Changes the prompt of the command interpreter.\n"
    "\n"
    "PROMPT [text]\n"
    "\n"
    "  The text may hold these codes:\n"
    "  $Q  =                 $$  $                 $T  the time\n"
    "  $D  the date          $P  drive and path    $V  the DOS version\n"
    "  $N  the drive         $G  >                 $L  <\n"
    "  $B  |                 $H  backspace         $E  Escape\n"
    "  $_  a new line\n"
    "\n"
    "  Typed alone, PROMPT gives back the default prompt. The prompt is the\n"
    "  variable PROMPT of the environment.";

inline constexpr std::string_view kRd =
    "Removes an empty directory.\n"
    "\n"
    "RMDIR [drive:]path\n"
    "RD [drive:]path";

inline constexpr std::string_view kRem =
    "Marks a comment in a batch file; nothing is run.\n"
    "\n"
    "REM [comment]";

inline constexpr std::string_view kRen =
    "Renames a file or files.\n"
    "\n"
    "RENAME [drive:][path]filename1 filename2\n"
    "REN [drive:][path]filename1 filename2\n"
    "\n"
    "  The new name takes no drive or path: the file stays where it is. With\n"
    "  * and ? in both names, the matching parts of each name are kept.\n"
    "  A name already taken is never replaced.";

inline constexpr std::string_view kSet =
    "Shows, sets or removes variables of the environment.\n"
    "\n"
    "SET [variable=[string]]\n"
    "\n"
    "  variable  The name of the variable, in any case.\n"
    "  string    Its text; SET variable= with nothing after it removes it.\n"
    "  Typed alone, SET shows every variable. %variable% on any line stands\n"
    "  for the variable's text, %% for a percent sign.";

inline constexpr std::string_view kTime =
    "Shows the time and asks for a new one.\n"
    "\n"
    "TIME [hh:mm[:ss[.cc]][a|p]]\n"
    "\n"
    "  Press Enter to keep the time. The host's clock is not set from here.";

inline constexpr std::string_view kTruename =
    "Shows the full name of a file or directory, every part of it spelled out.\n"
    "\n"
    "TRUENAME [drive:][path][filename]";

inline constexpr std::string_view kType =
    "Shows what a text file holds.\n"
    "\n"
    "TYPE [drive:][path]filename\n"
    "\n"
    "  A text in UTF-8 is shown with the characters it holds; any other text\n"
    "  as code page 437. Ctrl+Z ends the text, as it ends a DOS text file.\n"
    "  TYPE of a device (CON, NUL...) reads what that device gives.";

inline constexpr std::string_view kVer =
    "Shows the version of DOS.\n"
    "\n"
    "VER";

inline constexpr std::string_view kVerify =
    "Shows or sets whether files written are checked.\n"
    "\n"
    "VERIFY [ON | OFF]\n"
    "\n"
    "  Typed alone, VERIFY shows the setting. The host checks what it writes\n"
    "  whichever it is.";

inline constexpr std::string_view kVol =
    "Shows the label and serial number of a drive's volume.\n"
    "\n"
    "VOL [drive:]";

inline constexpr std::string_view kCall =
    "Runs a batch file from another one and comes back to the next line.\n"
    "\n"
    "CALL [drive:][path]filename [batch-parameters]\n"
    "\n"
    "  batch-parameters  What the called batch file finds in %1 to %9.\n"
    "  Without CALL, a batch file named in a batch file takes its place and\n"
    "  the first one does not go on.";

inline constexpr std::string_view kFor =
    "Runs a command once for each of a set of words or files.\n"
    "\n"
    "FOR %variable IN (set) DO command [command-parameters]\n"
    "\n"
    "  %variable  A letter after a percent sign; in a batch file write %%.\n"
    "  (set)      Words or file names between blanks or commas; a name with\n"
    "             * or ? stands for every file that matches it.\n"
    "  command    The command to run, where %variable stands for the word or\n"
    "             file of the turn.";

inline constexpr std::string_view kGoto =
    "Goes on at a labelled line of the batch file.\n"
    "\n"
    "GOTO label\n"
    "\n"
    "  The label is a line of the batch file that begins with a colon\n"
    "  (:label); its first eight characters count, in any case.";

inline constexpr std::string_view kIf =
    "Runs a command only when a condition holds, in a batch file or at the\n"
    "prompt.\n"
    "\n"
    "IF [NOT] ERRORLEVEL number command\n"
    "IF [NOT] string1==string2 command\n"
    "IF [NOT] EXIST filename command\n"
    "\n"
    "  NOT                When the condition does not hold instead.\n"
    "  ERRORLEVEL number  When the last program or command ended with an exit\n"
    "                     code of number or more.\n"
    "  string1==string2   When the two texts are the same, letter for letter.\n"
    "  EXIST filename     When a file of that name (* and ? allowed) is there.";

inline constexpr std::string_view kShift =
    "Moves a batch file's parameters down by one: %2 becomes %1, and so on.\n"
    "\n"
    "SHIFT";

inline constexpr std::string_view kCtty =
    "Changes the device the commands are typed on.\n"
    "\n"
    "CTTY device\n"
    "\n"
    "This host does not provide CTTY: the keyboard and the screen stay the\n"
    "command layer's console.";

inline constexpr std::string_view kLoadhigh =
    "Loads a program into the upper memory area.\n"
    "\n"
    "LOADHIGH [drive:][path]filename [parameters]\n"
    "LH [drive:][path]filename [parameters]\n"
    "\n"
    "This host does not provide LOADHIGH: its programs have no conventional\n"
    "memory to save.";

inline constexpr std::string_view kLock =
    "Lets programs write to a disk directly.\n"
    "\n"
    "LOCK [drive:]\n"
    "\n"
    "This host does not provide LOCK: no program is given the disk device\n"
    "itself.";

inline constexpr std::string_view kUnlock =
    "Ends what LOCK allowed.\n"
    "\n"
    "UNLOCK [drive:]\n"
    "\n"
    "This host does not provide UNLOCK: no program is given the disk device\n"
    "itself.";

}  // namespace vk::dos::help
