#pragma once

// The handlers the command table names, by the unit that holds them.

namespace vk::dos {

struct Invocation;

// directory_commands.cpp
void RunCd(Invocation& invocation);
void RunMd(Invocation& invocation);
void RunRd(Invocation& invocation);
void RunTruename(Invocation& invocation);

// dir_command.cpp
void RunDir(Invocation& invocation);

// file_commands.cpp
void RunCopy(Invocation& invocation);
void RunDel(Invocation& invocation);
void RunRen(Invocation& invocation);

// type_commands.cpp
void RunType(Invocation& invocation);
void RunMore(Invocation& invocation);

// environment_commands.cpp
void RunSet(Invocation& invocation);
void RunPath(Invocation& invocation);
void RunPrompt(Invocation& invocation);

// system_commands.cpp
void RunVer(Invocation& invocation);
void RunVol(Invocation& invocation);
void RunTime(Invocation& invocation);
void RunDate(Invocation& invocation);
void RunVerify(Invocation& invocation);
void RunBreak(Invocation& invocation);
void RunCls(Invocation& invocation);
void RunEcho(Invocation& invocation);
void RunRem(Invocation& invocation);
void RunPause(Invocation& invocation);
void RunChcp(Invocation& invocation);

// shell_commands.cpp
void RunExit(Invocation& invocation);
void RunCommand(Invocation& invocation);
void RunDoskey(Invocation& invocation);

// batch_commands.cpp
void RunCall(Invocation& invocation);
void RunFor(Invocation& invocation);
void RunGoto(Invocation& invocation);
void RunIf(Invocation& invocation);
void RunShift(Invocation& invocation);
void RunChoice(Invocation& invocation);

// move_commands.cpp
void RunMove(Invocation& invocation);
void RunDeltree(Invocation& invocation);

// sort_command.cpp
void RunSort(Invocation& invocation);

// refused_commands.cpp
// "<NAME> is not provided on this host": commands that would touch a disk
// device or that this host has no counterpart for.
void RunNotProvided(Invocation& invocation);

}  // namespace vk::dos
