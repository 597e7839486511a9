#include "dos/command_table.hpp"

#include "dos/commands.hpp"
#include "dos/help_texts.hpp"
#include "dos/text.hpp"
#include "dos/utility_commands.hpp"
#include "dos/utility_help.hpp"

namespace vk::dos {

namespace {

constexpr CommandKind kIn = CommandKind::kInternal;
constexpr CommandKind kEx = CommandKind::kExternal;

constexpr CommandEntry kCommands[] = {
    // Carried by the interpreter itself.
    {"BREAK", {}, kIn, RunBreak, {}},
    {"CD", {}, kIn, RunCd, {}},
    {"CHDIR", "CD", kIn, nullptr, {}},
    {"CHCP", {}, kIn, RunChcp, {}},
    {"CLS", {}, kIn, RunCls, {}},
    {"COPY", {}, kIn, RunCopy, {}},
    {"DATE", {}, kIn, RunDate, {}},
    {"DEL", {}, kIn, RunDel, {}},
    {"ERASE", "DEL", kIn, nullptr, {}},
    {"DIR", {}, kIn, RunDir, help::kDir},
    {"ECHO", {}, kIn, RunEcho, {}},
    {"EXIT", {}, kIn, RunExit, {}},
    {"MD", {}, kIn, RunMd, {}},
    {"MKDIR", "MD", kIn, nullptr, {}},
    {"PATH", {}, kIn, RunPath, {}},
    {"PAUSE", {}, kIn, RunPause, {}},
    {"PROMPT", {}, kIn, RunPrompt, {}},
    {"RD", {}, kIn, RunRd, {}},
    {"RMDIR", "RD", kIn, nullptr, {}},
    {"REM", {}, kIn, RunRem, {}},
    {"REN", {}, kIn, RunRen, {}},
    {"RENAME", "REN", kIn, nullptr, {}},
    {"SET", {}, kIn, RunSet, {}},
    {"TIME", {}, kIn, RunTime, {}},
    {"TRUENAME", {}, kIn, RunTruename, {}},
    {"TYPE", {}, kIn, RunType, {}},
    {"VER", {}, kIn, RunVer, {}},
    {"VERIFY", {}, kIn, RunVerify, {}},
    {"VOL", {}, kIn, RunVol, {}},
    // Batch-file and loader commands this layer has no use for.
    {"CALL", {}, kIn, RunNotProvided, {}},
    {"CTTY", {}, kIn, RunNotProvided, {}},
    {"FOR", {}, kIn, RunNotProvided, {}},
    {"GOTO", {}, kIn, RunNotProvided, {}},
    {"IF", {}, kIn, RunNotProvided, {}},
    {"LOADHIGH", {}, kIn, RunNotProvided, {}},
    {"LH", "LOADHIGH", kIn, nullptr, {}},
    {"LOCK", {}, kIn, RunNotProvided, {}},
    {"SHIFT", {}, kIn, RunNotProvided, {}},
    {"UNLOCK", {}, kIn, RunNotProvided, {}},

    // The programs of DOS this layer carries out itself.
    {"COMMAND", {}, kEx, RunCommand, {}},
    {"DOSKEY", {}, kEx, RunDoskey, {}},
    {"MORE", {}, kEx, RunMore, {}},

    // The DOS utilities, carried out on the host (utility_commands.hpp).
    {"ATTRIB", {}, kEx, RunAttrib, help::kAttrib},
    {"CHKDSK", {}, kEx, RunChkdsk, help::kChkdsk},
    {"FIND", {}, kEx, RunFind, help::kFind},
    {"MEM", {}, kEx, RunMem, help::kMem},
    {"MODE", {}, kEx, RunMode, help::kMode},
    {"PKUNZIP", {}, kEx, RunPkunzip, {}},
    {"PKZIP", {}, kEx, RunPkzip, {}},
    {"SETVER", {}, kEx, RunSetver, help::kSetver},
    {"TREE", {}, kEx, RunTree, help::kTree},
    {"XCOPY", {}, kEx, RunXcopy, help::kXcopy},

    // Programs that would touch a disk device, and the rest of DOS's
    // programs and the menus' own, which this host does not provide.
    {"APPEND", {}, kEx, RunNotProvided, {}},
    {"ASSIGN", {}, kEx, RunNotProvided, {}},
    {"BACKUP", {}, kEx, RunNotProvided, {}},
    {"CHOICE", {}, kEx, RunNotProvided, {}},
    {"DBLSPACE", {}, kEx, RunNotProvided, {}},
    {"DEBUG", {}, kEx, RunNotProvided, {}},
    {"DEFRAG", {}, kEx, RunNotProvided, {}},
    {"DELTREE", {}, kEx, RunNotProvided, {}},
    {"DISKCOMP", {}, kEx, RunNotProvided, {}},
    {"DISKCOPY", {}, kEx, RunNotProvided, {}},
    {"DOSSHELL", {}, kEx, RunNotProvided, {}},
    {"DRVSPACE", {}, kEx, RunNotProvided, {}},
    {"EDIT", {}, kEx, RunNotProvided, {}},
    {"EDLIN", {}, kEx, RunNotProvided, {}},
    {"EMM386", {}, kEx, RunNotProvided, {}},
    {"EXE2BIN", {}, kEx, RunNotProvided, {}},
    {"EXPAND", {}, kEx, RunNotProvided, {}},
    {"FASTHELP", {}, kEx, RunNotProvided, {}},
    {"FASTOPEN", {}, kEx, RunNotProvided, {}},
    {"FC", {}, kEx, RunNotProvided, {}},
    {"FDISK", {}, kEx, RunNotProvided, {}},
    {"FORMAT", {}, kEx, RunNotProvided, {}},
    {"GRAFTABL", {}, kEx, RunNotProvided, {}},
    {"HELP", {}, kEx, RunNotProvided, {}},
    {"INTERLNK", {}, kEx, RunNotProvided, {}},
    {"INTERSVR", {}, kEx, RunNotProvided, {}},
    {"JOIN", {}, kEx, RunNotProvided, {}},
    {"KEYB", {}, kEx, RunNotProvided, {}},
    {"LABEL", {}, kEx, RunNotProvided, {}},
    {"LOADFIX", {}, kEx, RunNotProvided, {}},
    {"MEMMAKER", {}, kEx, RunNotProvided, {}},
    {"MID", {}, kEx, RunNotProvided, {}},
    {"MIRROR", {}, kEx, RunNotProvided, {}},
    {"MOVE", {}, kEx, RunNotProvided, {}},
    {"MSAV", {}, kEx, RunNotProvided, {}},
    {"MSBACKUP", {}, kEx, RunNotProvided, {}},
    {"MSCDEX", {}, kEx, RunNotProvided, {}},
    {"MSD", {}, kEx, RunNotProvided, {}},
    {"NLSFUNC", {}, kEx, RunNotProvided, {}},
    {"POWER", {}, kEx, RunNotProvided, {}},
    {"PRINT", {}, kEx, RunNotProvided, {}},
    {"QBASIC", {}, kEx, RunNotProvided, {}},
    {"RECOVER", {}, kEx, RunNotProvided, {}},
    {"REPLACE", {}, kEx, RunNotProvided, {}},
    {"RESTORE", {}, kEx, RunNotProvided, {}},
    {"SCANDISK", {}, kEx, RunNotProvided, {}},
    {"SHARE", {}, kEx, RunNotProvided, {}},
    {"SMARTDRV", {}, kEx, RunNotProvided, {}},
    {"SORT", {}, kEx, RunNotProvided, {}},
    {"SUBST", {}, kEx, RunNotProvided, {}},
    {"SYS", {}, kEx, RunNotProvided, {}},
    {"UNDELETE", {}, kEx, RunNotProvided, help::kUndelete},
    {"UNFORMAT", {}, kEx, RunNotProvided, {}},
    {"VSAFE", {}, kEx, RunNotProvided, {}},
    {"ZIP2EXE", {}, kEx, RunNotProvided, {}},

    // CONFIG.SYS statements: DOS answers them at its prompt as unknown.
    {"BUFFERS", {}, kIn, RunConfigStatement, {}},
    {"COUNTRY", {}, kIn, RunConfigStatement, {}},
    {"DEVICE", {}, kIn, RunConfigStatement, {}},
    {"DEVICEHIGH", {}, kIn, RunConfigStatement, {}},
    {"DOS", {}, kIn, RunConfigStatement, {}},
    {"DRIVPARM", {}, kIn, RunConfigStatement, {}},
    {"FCBS", {}, kIn, RunConfigStatement, {}},
    {"FILES", {}, kIn, RunConfigStatement, {}},
    {"INSTALL", {}, kIn, RunConfigStatement, {}},
    {"LASTDRIVE", {}, kIn, RunConfigStatement, {}},
    {"NUMLOCK", {}, kIn, RunConfigStatement, {}},
    {"SHELL", {}, kIn, RunConfigStatement, {}},
    {"STACKS", {}, kIn, RunConfigStatement, {}},
    {"SWITCHES", {}, kIn, RunConfigStatement, {}},
};

const CommandEntry* Named(std::string_view upper_name) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.name == upper_name) return &entry;
  }
  return nullptr;
}

}  // namespace

const CommandEntry* FindCommand(std::string_view name) {
  if (name.empty() || name.size() > 16) return nullptr;
  const CommandEntry* entry = Named(Upper(name));
  if (entry != nullptr && !entry->alias_of.empty()) entry = Named(entry->alias_of);
  return entry;
}

std::span<const CommandEntry> Commands() {
  return kCommands;
}

}  // namespace vk::dos
