#pragma once

// The /? pages of the commands, one string each, lines split at '\n'.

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
