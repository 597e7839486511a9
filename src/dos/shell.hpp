#pragma once

// Carries out DOS command lines on the console: one line, or the interactive
// prompt until EXIT. After every line the current directory of the current
// drive is the process's own, so the program's files follow it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dos/dos_host.hpp"
#include "dos/line_parser.hpp"
#include "dos/output.hpp"
#include "dos/session.hpp"

namespace vk {
class Console;
}

namespace vk::dos {

class Shell {
 public:
  Shell(Session& session, DosHost& host, Console& console)
      : session_(session), host_(host), console_(console) {}

  // Runs one line: a command of the table, a drive change, or a host program
  // found on the PATH; anything else is "Bad command or file name".
  void Execute(std::string_view line);
  // The interactive prompt: PROMPT, the line editor (with DOSKEY's history
  // once installed), until EXIT.
  void Interactive();

  // The host program a command word names: a path to it, or its name in a
  // directory of PATH; it must be a plain file the host may run.
  std::optional<std::filesystem::path> FindProgram(std::string_view command) const;
  // The prompt text PROMPT gives now.
  std::string PromptText() const;

  Session& GetSession() { return session_; }
  DosHost& GetHost() { return host_; }
  Console& GetConsole() { return console_; }

 private:
  void Dispatch(std::string_view line);
  // Runs one stage of a parsed line, writing to `out`.
  void RunStage(const Stage& stage, Output& out);
  void FollowCurrentDirectory();

  Session& session_;
  DosHost& host_;
  Console& console_;
};

}  // namespace vk::dos
