#pragma once

// Carries out DOS command lines on the console: one line, the interactive
// prompt until EXIT, or a batch file's lines. A line is expanded (%NAME%,
// and a batch file's %0-%9), parsed once into its stages, and the stages
// run. After every line the current directory of the current drive is the
// process's own, so the program's files follow it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/batch.hpp"
#include "dos/dos_host.hpp"
#include "dos/line_parser.hpp"
#include "dos/output.hpp"
#include "dos/session.hpp"

namespace vk {
class Console;
}

namespace vk::dos {

class PipeBuffer;

// What a command word names outside the command table: a batch file, or a
// host program along PATH.
struct CommandFile {
  std::filesystem::path path;
  bool batch = false;
};

class Shell {
 public:
  // Batch files one inside another through CALL.
  static constexpr std::size_t kMaxBatchDepth = 16;

  Shell(Session& session, DosHost& host, Console& console)
      : session_(session), host_(host), console_(console) {}

  // Runs one line: a command of the table, a drive change, a batch file, or
  // a host program found on the PATH; anything else is "Bad command or file
  // name".
  void Execute(std::string_view line);
  // The interactive prompt: PROMPT, the line editor (with DOSKEY's history
  // once installed), until EXIT.
  void Interactive();

  // The command an IF or FOR carries (or CALL, with `call`: a batch file it
  // names runs inside the one running and comes back to it), written to
  // `out`.
  void RunCarried(std::string_view text, Output& out, bool call = false);
  // Lines not redirected write and read where `out` does (a COMMAND started
  // with its output redirected or piped).
  void TakeStreams(Output& out);
  // The batch file running now, or nullptr at the prompt.
  BatchFile* CurrentBatch() { return batches_.empty() ? nullptr : &batches_.back(); }

  // What a command word names outside the table: a batch file (BAT) in the
  // current directory, then along PATH a host program or a batch file, each
  // directory in turn; a word with a drive or path names that file (BAT
  // added when it has no extension). Host programs are never run from the
  // current directory: only a plain file the host may run, along PATH.
  std::optional<CommandFile> FindCommandFile(std::string_view command) const;
  // The host program a command word names: a path to it, or its name in a
  // directory of PATH; it must be a plain file the host may run.
  std::optional<std::filesystem::path> FindProgram(std::string_view command) const;
  // The prompt text PROMPT gives now.
  std::string PromptText() const;

  Session& GetSession() { return session_; }
  DosHost& GetHost() { return host_; }
  Console& GetConsole() { return console_; }

 private:
  // The lines of the interactive prompt: from the keyboard, or from the
  // input this interpreter was given.
  void ReadKeyboardLines();
  void RunInputLines();
  void RunLine(std::string_view line);
  void RunParsed(const ParsedLine& parsed);
  bool RunStageStreams(const Stage& stage, Paging paging, PipeBuffer* from_before,
                       PipeBuffer* to_next);
  // Runs one stage of a parsed line, writing to `out`.
  void RunStage(const Stage& stage, Output& out);
  void RunProgram(const std::filesystem::path& program, const Stage& stage, Output& out);
  // Starts the batch file at `path`; run from a batch file without CALL it
  // takes that one's place.
  void RunBatch(const std::filesystem::path& path, const Stage& stage, Output& out);
  void RunBatchLine(std::size_t level);
  void FollowCurrentDirectory();

  Session& session_;
  DosHost& host_;
  Console& console_;
  std::vector<BatchFile> batches_;  // the running one last
  bool calling_ = false;            // the command being run came through CALL
  bool ending_batches_ = false;     // "Terminate batch job" was answered Y
  // Where lines not redirected write and read when the batch file running,
  // or this interpreter itself (a COMMAND), was redirected or piped; null:
  // the console.
  FileWriter* outer_sink_ = nullptr;
  HostFile* outer_input_ = nullptr;
  bool outer_input_layer_text_ = false;
};

}  // namespace vk::dos
