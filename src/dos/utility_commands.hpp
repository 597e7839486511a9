#pragma once

// The handlers of the DOS utilities the command table names, by the unit
// that holds them.

namespace vk::dos {

struct Invocation;

void RunAttrib(Invocation& invocation);  // attrib_command.cpp
void RunFind(Invocation& invocation);    // find_command.cpp
void RunTree(Invocation& invocation);    // tree_command.cpp
void RunXcopy(Invocation& invocation);   // xcopy_command.cpp
void RunMem(Invocation& invocation);     // mem_command.cpp
void RunMode(Invocation& invocation);    // mode_command.cpp
void RunChkdsk(Invocation& invocation);  // chkdsk_command.cpp
void RunSetver(Invocation& invocation);  // setver_command.cpp
void RunPkzip(Invocation& invocation);   // zip_commands.cpp
void RunPkunzip(Invocation& invocation);

}  // namespace vk::dos
