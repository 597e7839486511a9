#pragma once

// The /? pages of the programs of DOS this host does not provide: what each
// does on DOS, its form, and why the command layer answers it in one line.

#include <string_view>

namespace vk::dos::help {

inline constexpr std::string_view kAppend =
    "Lets programs open data files in other directories as if they were in the\n"
    "current one.\n"
    "\n"
    "APPEND [[drive:]path[;...]] [/X[:ON | :OFF]] [/PATH:ON | /PATH:OFF] [/E]\n"
    "APPEND ;\n"
    "\n"
    "This host does not provide APPEND: it is a part of DOS that stays in memory,\n"
    "and the host has no counterpart to load.";

inline constexpr std::string_view kAssign =
    "Sends what is asked of one drive letter to another drive.\n"
    "\n"
    "ASSIGN [x[:]=y[:][...]]\n"
    "ASSIGN /STATUS\n"
    "\n"
    "This host does not provide ASSIGN: it is a part of DOS that stays in memory,\n"
    "and the host has no counterpart to load.";

inline constexpr std::string_view kBackup =
    "Backs files up onto other disks.\n"
    "\n"
    "BACKUP source destination-drive: [/S] [/M] [/A] [/D:date] [/T:time]\n"
    "\n"
    "This host does not provide BACKUP: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kDblspace =
    "Compresses disks and manages compressed drives.\n"
    "\n"
    "DBLSPACE [/COMPRESS | /CREATE | /MOUNT | /UNMOUNT | ...] [drive:]\n"
    "\n"
    "This host does not provide DBLSPACE: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kDebug =
    "Tests and changes programs and memory, byte by byte.\n"
    "\n"
    "DEBUG [[drive:][path]filename [parameters]]\n"
    "\n"
    "This host does not provide DEBUG: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kDefrag =
    "Moves the parts of files together on a disk.\n"
    "\n"
    "DEFRAG [drive:] [/F | /U] [/S[:]order] [/B] [/SKIPHIGH]\n"
    "\n"
    "This host does not provide DEFRAG: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kDiskcomp =
    "Compares two floppy disks track by track.\n"
    "\n"
    "DISKCOMP [drive1: [drive2:]] [/1] [/8]\n"
    "\n"
    "This host does not provide DISKCOMP: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kDiskcopy =
    "Copies one floppy disk onto another, track by track.\n"
    "\n"
    "DISKCOPY [drive1: [drive2:]] [/1] [/V] [/M]\n"
    "\n"
    "This host does not provide DISKCOPY: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kDosshell =
    "Starts the graphical shell of DOS.\n"
    "\n"
    "DOSSHELL [/T[:res[n]]] [/G[:res[n]]] [/B]\n"
    "\n"
    "This host does not provide DOSSHELL: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kDrvspace =
    "Compresses disks and manages compressed drives.\n"
    "\n"
    "DRVSPACE [/COMPRESS | /CREATE | /MOUNT | /UNMOUNT | ...] [drive:]\n"
    "\n"
    "This host does not provide DRVSPACE: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kEdit =
    "Starts the full-screen text editor.\n"
    "\n"
    "EDIT [[drive:][path]filename] [/B] [/H]\n"
    "\n"
    "This host does not provide EDIT: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kEdlin =
    "Starts the line editor.\n"
    "\n"
    "EDLIN [drive:][path]filename [/B]\n"
    "\n"
    "This host does not provide EDLIN: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kEmm386 =
    "Turns expanded memory support on or off.\n"
    "\n"
    "EMM386 [ON | OFF | AUTO] [W=ON | W=OFF]\n"
    "\n"
    "This host does not provide EMM386: it is a part of DOS that stays in memory,\n"
    "and the host has no counterpart to load.";

inline constexpr std::string_view kExe2bin =
    "Turns an .EXE program into a binary (.COM) file.\n"
    "\n"
    "EXE2BIN [drive1:][path1]input-file [[drive2:][path2]output-file]\n"
    "\n"
    "This host does not provide EXE2BIN: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kExpand =
    "Unpacks a compressed file from the DOS setup disks.\n"
    "\n"
    "EXPAND [drive:][path]filename [[drive:][path]filename[...]] destination\n"
    "\n"
    "This host does not provide EXPAND: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kFasthelp =
    "Shows a short description of each DOS command.\n"
    "\n"
    "FASTHELP [command]\n"
    "\n"
    "This host does not provide FASTHELP: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kFastopen =
    "Keeps the places of recently opened files in memory.\n"
    "\n"
    "FASTOPEN drive:[[=]n] [drive:[[=]n][...]] [/X]\n"
    "\n"
    "This host does not provide FASTOPEN: it is a part of DOS that stays in\n"
    "memory, and the host has no counterpart to load.";

inline constexpr std::string_view kFc =
    "Compares two files and shows where they differ.\n"
    "\n"
    "FC [/A] [/C] [/L] [/LBn] [/N] [/T] [/W] [/nnnn] file1 file2\n"
    "FC /B file1 file2\n"
    "\n"
    "This host does not provide FC: the host has no program of DOS of that name.";

inline constexpr std::string_view kFdisk =
    "Sets up the partitions of a hard disk.\n"
    "\n"
    "FDISK [/STATUS] [/MBR]\n"
    "\n"
    "This host does not provide FDISK: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kFormat =
    "Formats a disk for use with DOS.\n"
    "\n"
    "FORMAT drive: [/V[:label]] [/Q] [/U] [/F:size] [/B | /S] [/C]\n"
    "FORMAT drive: [/T:tracks /N:sectors] [/1] [/4] [/8]\n"
    "\n"
    "This host does not provide FORMAT: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kGraftabl =
    "Lets the graphics modes show the characters of a code page.\n"
    "\n"
    "GRAFTABL [xxx]\n"
    "GRAFTABL /STATUS\n"
    "\n"
    "This host does not provide GRAFTABL: it is a part of DOS that stays in\n"
    "memory, and the host has no counterpart to load.";

inline constexpr std::string_view kHelp =
    "Starts the DOS help for commands.\n"
    "\n"
    "HELP [command]\n"
    "\n"
    "This host does not provide HELP: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kInterlnk =
    "Connects two computers through their serial or parallel ports.\n"
    "\n"
    "INTERLNK [client[:]=[server][:]]\n"
    "\n"
    "This host does not provide INTERLNK: it is a part of DOS that stays in\n"
    "memory, and the host has no counterpart to load.";

inline constexpr std::string_view kIntersvr =
    "Serves the drives of this computer to another through a port.\n"
    "\n"
    "INTERSVR [drive:[...]] [/X=drive:[...]] [/LPT[:][n]] [/COM[:][n]]\n"
    "\n"
    "This host does not provide INTERSVR: it is a part of DOS that stays in\n"
    "memory, and the host has no counterpart to load.";

inline constexpr std::string_view kJoin =
    "Makes a drive appear as a directory of another drive.\n"
    "\n"
    "JOIN [drive1: [drive2:]path]\n"
    "JOIN drive1: /D\n"
    "\n"
    "This host does not provide JOIN: it is a part of DOS that stays in memory,\n"
    "and the host has no counterpart to load.";

inline constexpr std::string_view kKeyb =
    "Loads the keyboard layout of a country.\n"
    "\n"
    "KEYB [xx[,[yyy][,[drive:][path]filename]]] [/E] [/ID:nnn]\n"
    "\n"
    "This host does not provide KEYB: it is a part of DOS that stays in memory,\n"
    "and the host has no counterpart to load.";

inline constexpr std::string_view kLabel =
    "Makes, changes or deletes the label of a disk's volume.\n"
    "\n"
    "LABEL [drive:][label]\n"
    "\n"
    "This host does not provide LABEL: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kLoadfix =
    "Loads a program above the first 64 KB of memory.\n"
    "\n"
    "LOADFIX [drive:][path]filename [parameters]\n"
    "\n"
    "This host does not provide LOADFIX: it is a part of DOS that stays in\n"
    "memory, and the host has no counterpart to load.";

inline constexpr std::string_view kMemmaker =
    "Moves drivers and programs into upper memory.\n"
    "\n"
    "MEMMAKER [/B] [/BATCH] [/SESSION] [/SWAP:drive] [/T] [/UNDO] [/W:n,m]\n"
    "\n"
    "This host does not provide MEMMAKER: it is a part of DOS that stays in\n"
    "memory, and the host has no counterpart to load.";

inline constexpr std::string_view kMid =
    "Shows what is known of the modem.\n"
    "\n"
    "MID\n"
    "\n"
    "This host does not provide MID: the host has no program of DOS of that name.";

inline constexpr std::string_view kMirror =
    "Saves what UNFORMAT and UNDELETE need to recover a disk.\n"
    "\n"
    "MIRROR [drive:[...]] [/1] [/Tdrive[-entries][...]]\n"
    "MIRROR [/U]\n"
    "MIRROR [/PARTN]\n"
    "\n"
    "This host does not provide MIRROR: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kMsav =
    "Looks for viruses in memory and on disks.\n"
    "\n"
    "MSAV [drive:] [/S | /C] [/R] [/A | /L] [/N] [/P] [/F]\n"
    "\n"
    "This host does not provide MSAV: the host has no program of DOS of that name.";

inline constexpr std::string_view kMsbackup =
    "Backs up and restores files, with menus.\n"
    "\n"
    "MSBACKUP [setupfile] [/BW | /LCD | /MDA]\n"
    "\n"
    "This host does not provide MSBACKUP: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kMscdex =
    "Gives CD-ROM drives a drive letter.\n"
    "\n"
    "MSCDEX /D:driver [/D:driver2...] [/E] [/K] [/S] [/V] [/L:letter] [/M:n]\n"
    "\n"
    "This host does not provide MSCDEX: it is a part of DOS that stays in memory,\n"
    "and the host has no counterpart to load.";

inline constexpr std::string_view kMsd =
    "Shows a detailed report of the computer.\n"
    "\n"
    "MSD [/B] [/I] [/F[drive:][path]filename] [/P[drive:][path]filename]\n"
    "\n"
    "This host does not provide MSD: the host has no program of DOS of that name.";

inline constexpr std::string_view kNlsfunc =
    "Loads what CHCP needs to change code pages.\n"
    "\n"
    "NLSFUNC [[drive:][path]filename]\n"
    "\n"
    "This host does not provide NLSFUNC: it is a part of DOS that stays in\n"
    "memory, and the host has no counterpart to load.";

inline constexpr std::string_view kPower =
    "Saves power while programs and devices are idle.\n"
    "\n"
    "POWER [ADV[:MAX | REG | MIN] | STD | OFF]\n"
    "\n"
    "This host does not provide POWER: it is a part of DOS that stays in memory,\n"
    "and the host has no counterpart to load.";

inline constexpr std::string_view kPrint =
    "Prints text files while other commands run.\n"
    "\n"
    "PRINT [/D:device] [/B:size] [/U:ticks1] [/M:ticks2] [/S:ticks3]\n"
    "      [/Q:qsize] [/T] [[drive:][path]filename[...]] [/C] [/P]\n"
    "\n"
    "This host does not provide PRINT: it is a part of DOS that stays in memory,\n"
    "and the host has no counterpart to load.";

inline constexpr std::string_view kQbasic =
    "Starts the BASIC programming environment.\n"
    "\n"
    "QBASIC [/B] [/EDITOR] [/G] [/H] [/MBF] [/NOHI] [[/RUN] [drive:][path]filename]\n"
    "\n"
    "This host does not provide QBASIC: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kRecover =
    "Recovers what it can of a file on a disk with bad sectors.\n"
    "\n"
    "RECOVER [drive:][path]filename\n"
    "RECOVER drive:\n"
    "\n"
    "This host does not provide RECOVER: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kReplace =
    "Replaces files in a directory with the files of the same names.\n"
    "\n"
    "REPLACE [drive1:][path1]filename [drive2:][path2] [/A] [/P] [/R] [/W]\n"
    "REPLACE [drive1:][path1]filename [drive2:][path2] [/P] [/R] [/S] [/W] [/U]\n"
    "\n"
    "This host does not provide REPLACE: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kRestore =
    "Restores files that BACKUP saved.\n"
    "\n"
    "RESTORE drive1: drive2:[path[filename]] [/S] [/P] [/B:date] [/A:date]\n"
    "        [/E:time] [/L:time] [/M] [/N] [/D]\n"
    "\n"
    "This host does not provide RESTORE: the host has no program of DOS of that\n"
    "name.";

inline constexpr std::string_view kScandisk =
    "Checks a disk and repairs what it finds.\n"
    "\n"
    "SCANDISK [drive: | /ALL] [/CHECKONLY | /AUTOFIX [/NOSAVE]] [/SURFACE]\n"
    "\n"
    "This host does not provide SCANDISK: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kShare =
    "Lets programs share and lock files.\n"
    "\n"
    "SHARE [/F:space] [/L:locks]\n"
    "\n"
    "This host does not provide SHARE: it is a part of DOS that stays in memory,\n"
    "and the host has no counterpart to load.";

inline constexpr std::string_view kSmartdrv =
    "Keeps recently read disk data in memory.\n"
    "\n"
    "SMARTDRV [/X] [[drive[+|-]]...] [/U] [/C | /R] [/L] [/V | /Q | /S]\n"
    "\n"
    "This host does not provide SMARTDRV: it is a part of DOS that stays in\n"
    "memory, and the host has no counterpart to load.";

inline constexpr std::string_view kSubst =
    "Gives a path a drive letter of its own.\n"
    "\n"
    "SUBST [drive1: [drive2:]path]\n"
    "SUBST drive1: /D\n"
    "\n"
    "This host does not provide SUBST: it is a part of DOS that stays in memory,\n"
    "and the host has no counterpart to load.";

inline constexpr std::string_view kSys =
    "Copies the DOS system files onto a disk so that it starts DOS.\n"
    "\n"
    "SYS [drive1:][path] drive2:\n"
    "\n"
    "This host does not provide SYS: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kUndelete =
    "Recovers files that were deleted, from what the disk still holds of them.\n"
    "\n"
    "UNDELETE [[drive:][path]filename] [/DOS | /DT | /DS] [/LIST | /ALL]\n"
    "\n"
    "This host does not provide UNDELETE: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kUnformat =
    "Gives back a disk that FORMAT erased, from what MIRROR saved.\n"
    "\n"
    "UNFORMAT drive: [/J] [/L] [/TEST] [/P]\n"
    "UNFORMAT /PARTN [/L]\n"
    "\n"
    "This host does not provide UNFORMAT: it would read or write the disk device\n"
    "itself, which the command layer never does.";

inline constexpr std::string_view kVsafe =
    "Watches for viruses while programs run.\n"
    "\n"
    "VSAFE [/option[+ | -] ...] [/NE] [/NX] [/Ax | /Cx] [/N] [/D] [/U]\n"
    "\n"
    "This host does not provide VSAFE: it is a part of DOS that stays in memory,\n"
    "and the host has no counterpart to load.";

inline constexpr std::string_view kZip2exe =
    "Turns a zip archive into a program that unpacks itself.\n"
    "\n"
    "ZIP2EXE [-j] zipfile [exefile]\n"
    "\n"
    "This host does not provide ZIP2EXE: the host has no program of DOS of that\n"
    "name.";

}  // namespace vk::dos::help
