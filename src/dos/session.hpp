#pragma once

// What the command layer keeps for the whole run, as COMMAND.COM keeps it
// while it stays loaded: drives and current directories, the environment,
// the switches and the command history.

#include <deque>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "dos/dos_host.hpp"
#include "dos/doskey.hpp"
#include "dos/drives.hpp"
#include "dos/environment.hpp"
#include "dos/pipe_buffer.hpp"
#include "dos/utility_state.hpp"

namespace vk {
class Machine;
}

namespace vk::dos {

struct Session {
  // The drives of `host` with the drive and directory of
  // `working_directory` current; PATH is `host_search_path` (the host's
  // colon-separated PATH) in DOS form.
  Session(const std::vector<DosDrive>& host_drives, const std::filesystem::path& working_directory,
          std::string_view host_search_path);

  static constexpr std::size_t kHistoryLines = 50;
  static constexpr int kMaxDepth = 8;  // interactive prompts one inside another

  Drives drives;
  Environment environment;
  bool verify = false;
  bool break_checking = false;
  bool echo = true;
  bool doskey = false;
  std::vector<std::string> history;       // oldest first, at most kHistoryLines
  Macros macros;                          // DOSKEY's
  std::string template_line;              // the line entered last, for F1, F3 and F5
  int depth = 0;                          // interactive prompts running
  bool exit_requested = false;            // EXIT typed at the innermost prompt
  int errorlevel = 0;                     // the exit code IF ERRORLEVEL tests, 0-255
  std::size_t pipe_memory = kPipeMemory;  // a pipe's bytes held in memory, then in a file
  Machine* machine = nullptr;             // the PC MEM and CHKDSK report on; none: not told
  UtilityState utilities;                 // MODE's and SETVER's settings
  // The write permissions ATTRIB +R took, by host path, for -R to give back.
  std::unordered_map<std::string, std::filesystem::perms> taken_write_bits;

  void Remember(const std::string& line);
};

}  // namespace vk::dos
