#include "dos/command_table.hpp"

#include "dos/commands.hpp"
#include "dos/help_texts.hpp"
#include "dos/refused_help.hpp"
#include "dos/text.hpp"
#include "dos/utility_commands.hpp"
#include "dos/utility_help.hpp"

namespace vk::dos {

namespace {

constexpr CommandKind kIn = CommandKind::kInternal;
constexpr CommandKind kEx = CommandKind::kExternal;

constexpr CommandEntry kCommands[] = {
    // Carried by the interpreter itself.
    {"BREAK", {}, kIn, RunBreak, help::kBreak},
    {"CD", "CHDIR", kIn, RunCd, help::kCd},
    {"CHCP", {}, kIn, RunChcp, help::kChcp},
    {"CLS", {}, kIn, RunCls, help::kCls},
    {"COPY", {}, kIn, RunCopy, help::kCopy},
    {"DATE", {}, kIn, RunDate, help::kDate},
    {"DEL", "ERASE", kIn, RunDel, help::kDel},
    {"DIR", {}, kIn, RunDir, help::kDir},
    {"ECHO", {}, kIn, RunEcho, help::kEcho},
    {"EXIT", {}, kIn, RunExit, help::kExit},
    {"MD", "MKDIR", kIn, RunMd, help::kMd},
    {"PATH", {}, kIn, RunPath, help::kPath},
    {"PAUSE", {}, kIn, RunPause, help::kPause},
    {"PROMPT", {}, kIn, RunPrompt, help::kPrompt},
    {"RD", "RMDIR", kIn, RunRd, help::kRd},
    {"REM", {}, kIn, RunRem, help::kRem},
    {"REN", "RENAME", kIn, RunRen, help::kRen},
    {"SET", {}, kIn, RunSet, help::kSet},
    {"TIME", {}, kIn, RunTime, help::kTime},
    {"TRUENAME", {}, kIn, RunTruename, help::kTruename},
    {"TYPE", {}, kIn, RunType, help::kType},
    {"VER", {}, kIn, RunVer, help::kVer},
    {"VERIFY", {}, kIn, RunVerify, help::kVerify},
    {"VOL", {}, kIn, RunVol, help::kVol},
    // Batch files' commands.
    {"CALL", {}, kIn, RunCall, help::kCall},
    {"FOR", {}, kIn, RunFor, help::kFor},
    {"GOTO", {}, kIn, RunGoto, help::kGoto},
    {"IF", {}, kIn, RunIf, help::kIf},
    {"SHIFT", {}, kIn, RunShift, help::kShift},
    // Loader commands this host has no use for.
    {"CTTY", {}, kIn, RunNotProvided, help::kCtty},
    {"LOADHIGH", "LH", kIn, RunNotProvided, help::kLoadhigh},
    {"LOCK", {}, kIn, RunNotProvided, help::kLock},
    {"UNLOCK", {}, kIn, RunNotProvided, help::kUnlock},

    // The programs of DOS this layer carries out itself.
    {"COMMAND", {}, kEx, RunCommand, help::kCommand},
    {"DOSKEY", {}, kEx, RunDoskey, help::kDoskey},
    {"MORE", {}, kEx, RunMore, help::kMore},

    // The DOS utilities, carried out on the host (utility_commands.hpp).
    {"ATTRIB", {}, kEx, RunAttrib, help::kAttrib},
    {"CHKDSK", {}, kEx, RunChkdsk, help::kChkdsk},
    {"FIND", {}, kEx, RunFind, help::kFind},
    {"MEM", {}, kEx, RunMem, help::kMem},
    {"MODE", {}, kEx, RunMode, help::kMode},
    {"PKUNZIP", {}, kEx, RunPkunzip, help::kPkunzip},
    {"PKZIP", {}, kEx, RunPkzip, help::kPkzip},
    {"SETVER", {}, kEx, RunSetver, help::kSetver},
    {"TREE", {}, kEx, RunTree, help::kTree},
    {"XCOPY", {}, kEx, RunXcopy, help::kXcopy},

    // Programs that would touch a disk device, and the rest of DOS's
    // programs and the menus' own, which this host does not provide.
    {"APPEND", {}, kEx, RunNotProvided, help::kAppend},
    {"ASSIGN", {}, kEx, RunNotProvided, help::kAssign},
    {"BACKUP", {}, kEx, RunNotProvided, help::kBackup},
    {"CHOICE", {}, kEx, RunChoice, help::kChoice},
    {"DBLSPACE", {}, kEx, RunNotProvided, help::kDblspace},
    {"DEBUG", {}, kEx, RunNotProvided, help::kDebug},
    {"DEFRAG", {}, kEx, RunNotProvided, help::kDefrag},
    {"DELTREE", {}, kEx, RunDeltree, help::kDeltree},
    {"DISKCOMP", {}, kEx, RunNotProvided, help::kDiskcomp},
    {"DISKCOPY", {}, kEx, RunNotProvided, help::kDiskcopy},
    {"DOSSHELL", {}, kEx, RunNotProvided, help::kDosshell},
    {"DRVSPACE", {}, kEx, RunNotProvided, help::kDrvspace},
    {"EDIT", {}, kEx, RunNotProvided, help::kEdit},
    {"EDLIN", {}, kEx, RunNotProvided, help::kEdlin},
    {"EMM386", {}, kEx, RunNotProvided, help::kEmm386},
    {"EXE2BIN", {}, kEx, RunNotProvided, help::kExe2bin},
    {"EXPAND", {}, kEx, RunNotProvided, help::kExpand},
    {"FASTHELP", {}, kEx, RunNotProvided, help::kFasthelp},
    {"FASTOPEN", {}, kEx, RunNotProvided, help::kFastopen},
    {"FC", {}, kEx, RunNotProvided, help::kFc},
    {"FDISK", {}, kEx, RunNotProvided, help::kFdisk},
    {"FORMAT", {}, kEx, RunNotProvided, help::kFormat},
    {"GRAFTABL", {}, kEx, RunNotProvided, help::kGraftabl},
    {"HELP", {}, kEx, RunNotProvided, help::kHelp},
    {"INTERLNK", {}, kEx, RunNotProvided, help::kInterlnk},
    {"INTERSVR", {}, kEx, RunNotProvided, help::kIntersvr},
    {"JOIN", {}, kEx, RunNotProvided, help::kJoin},
    {"KEYB", {}, kEx, RunNotProvided, help::kKeyb},
    {"LABEL", {}, kEx, RunNotProvided, help::kLabel},
    {"LOADFIX", {}, kEx, RunNotProvided, help::kLoadfix},
    {"MEMMAKER", {}, kEx, RunNotProvided, help::kMemmaker},
    {"MID", {}, kEx, RunNotProvided, help::kMid},
    {"MIRROR", {}, kEx, RunNotProvided, help::kMirror},
    {"MOVE", {}, kEx, RunMove, help::kMove},
    {"MSAV", {}, kEx, RunNotProvided, help::kMsav},
    {"MSBACKUP", {}, kEx, RunNotProvided, help::kMsbackup},
    {"MSCDEX", {}, kEx, RunNotProvided, help::kMscdex},
    {"MSD", {}, kEx, RunNotProvided, help::kMsd},
    {"NLSFUNC", {}, kEx, RunNotProvided, help::kNlsfunc},
    {"POWER", {}, kEx, RunNotProvided, help::kPower},
    {"PRINT", {}, kEx, RunNotProvided, help::kPrint},
    {"QBASIC", {}, kEx, RunNotProvided, help::kQbasic},
    {"RECOVER", {}, kEx, RunNotProvided, help::kRecover},
    {"REPLACE", {}, kEx, RunNotProvided, help::kReplace},
    {"RESTORE", {}, kEx, RunNotProvided, help::kRestore},
    {"SCANDISK", {}, kEx, RunNotProvided, help::kScandisk},
    {"SHARE", {}, kEx, RunNotProvided, help::kShare},
    {"SMARTDRV", {}, kEx, RunNotProvided, help::kSmartdrv},
    {"SORT", {}, kEx, RunSort, help::kSort},
    {"SUBST", {}, kEx, RunNotProvided, help::kSubst},
    {"SYS", {}, kEx, RunNotProvided, help::kSys},
    {"UNDELETE", {}, kEx, RunNotProvided, help::kUndelete},
    {"UNFORMAT", {}, kEx, RunNotProvided, help::kUnformat},
    {"VSAFE", {}, kEx, RunNotProvided, help::kVsafe},
    {"ZIP2EXE", {}, kEx, RunNotProvided, help::kZip2exe},
};

// CONFIG.SYS statements: DOS answers them at its prompt as unknown.
constexpr std::string_view kConfigStatements[] = {
    "BUFFERS", "COUNTRY", "DEVICE",    "DEVICEHIGH", "DOS",   "DRIVPARM", "FCBS",
    "FILES",   "INSTALL", "LASTDRIVE", "NUMLOCK",    "SHELL", "STACKS",   "SWITCHES",
};

}  // namespace

const CommandEntry* FindCommand(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const CommandEntry& entry : kCommands) {
    if (SameText(entry.name, name) || (!entry.alias.empty() && SameText(entry.alias, name)))
      return &entry;
  }
  return nullptr;
}

bool IsInternalCommand(std::string_view word) {
  const CommandEntry* entry = FindCommand(word);
  return entry != nullptr && entry->kind == CommandKind::kInternal;
}

bool IsConfigStatement(std::string_view name) {
  for (std::string_view statement : kConfigStatements) {
    if (SameText(statement, name)) return true;
  }
  return false;
}

std::span<const CommandEntry> Commands() {
  return kCommands;
}

}  // namespace vk::dos
