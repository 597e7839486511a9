#pragma once

// The /? pages of the commands, one string each, lines split at '\n'.

#include <string_view>

namespace vk::dos::help {

inline constexpr std::string_view kDir =
    "Lists the files and subdirectories of a directory.\n"
    "\n"
    "DIR [drive:][path][filename] [/P] [/W] [/B] [/L] [/S]\n"
    "    [/A[[:]attributes]] [/O[[:]sortorder]]\n"
    "\n"
    "  [drive:][path][filename]\n"
    "              The drive, directory or files to list; * and ? stand for\n"
    "              any characters.\n"
    "  /P          Stops after each screenful until a key is pressed.\n"
    "  /W          Lists only the names, five to a line.\n"
    "  /A          Lists only the files with the attributes given:\n"
    "  attributes   D  Directories              R  Read-only files\n"
    "               H  Hidden files             A  Files changed since backup\n"
    "               S  System files             -  Before a letter: without it\n"
    "  /O          Lists the files in an order:\n"
    "  sortorder    N  By name                  S  By size, smallest first\n"
    "               E  By extension             D  By date and time, oldest first\n"
    "               G  Directories first        -  Before a letter: reversed\n"
    "  /S          Lists the directory and every directory below it.\n"
    "  /B          Lists one name a line, without heading or summary.\n"
    "  /L          Shows the names in lower case.\n"
    "\n"
    "Each entry shows the short 8.3 name, the size, the date and time of the\n"
    "last change, and the name as the host spells it. Either name may be typed.";

inline constexpr std::string_view kUndelete =
    "Recovers files that were deleted, from what the disk still holds of them.\n"
    "\n"
    "UNDELETE [[drive:][path]filename] [/DOS | /DT | /DS] [/LIST | /ALL]\n"
    "\n"
    "  [drive:][path]filename  The files to recover (all deleted files when\n"
    "                          none are named).\n"
    "  /DOS        Recovers files the operating system itself marked deleted.\n"
    "  /DT         Recovers files recorded by the deletion tracker.\n"
    "  /DS         Recovers files kept by the deletion sentry.\n"
    "  /LIST       Lists what could be recovered, recovering nothing.\n"
    "  /ALL        Recovers everything without asking.\n"
    "\n"
    "This host does not provide UNDELETE: recovering a file means reading the\n"
    "disk device itself, which the command layer never does.";

}  // namespace vk::dos::help
