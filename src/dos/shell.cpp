#include "dos/shell.hpp"

#include <cctype>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/failure.hpp"
#include "dos/command_table.hpp"
#include "dos/directory_entries.hpp"
#include "dos/invocation.hpp"
#include "dos/line_parser.hpp"
#include "dos/messages.hpp"
#include "dos/output.hpp"
#include "dos/text.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

bool IsDriveChange(const Stage& stage) {
  return stage.command.size() == 2 && stage.command[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(stage.command[0])) &&
         TrimBlanks(stage.tail).empty();
}

// "| MORE" alone after a command: the pager of the console itself.
bool IsPlainMore(const Stage& stage) {
  return SameText(stage.command, "MORE") && TrimBlanks(stage.tail).empty() && !stage.input &&
         !stage.output;
}

// The entry of a DOS program named with an extension or a path
// ("msd.exe", "C:\DOS\FORMAT.COM"), so that such a name never reaches a
// host program.
const CommandEntry* ExternalByFileName(std::string_view command) {
  const std::size_t cut = command.find_last_of("\\:");
  std::string_view file = cut == std::string_view::npos ? command : command.substr(cut + 1);
  const std::size_t dot = file.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string ext = Upper(file.substr(dot + 1));
    if (ext == "COM" || ext == "EXE" || ext == "BAT") file = file.substr(0, dot);
  }
  const CommandEntry* entry = FindCommand(file);
  if (entry != nullptr && entry->kind == CommandKind::kExternal) return entry;
  return nullptr;
}

// A program's arguments as the DOS C runtime splits a command tail: at
// blanks and tabs, double quotes keeping blanks inside one argument.
std::vector<std::string> ProgramArguments(std::string_view tail) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    if (i == tail.size()) break;
    std::string argument;
    bool quoted = false;
    while (i < tail.size() && (quoted || (tail[i] != ' ' && tail[i] != '\t'))) {
      if (tail[i] == '"') {
        quoted = !quoted;
      } else {
        argument += tail[i];
      }
      ++i;
    }
    arguments.push_back(Cp437ToHostText(argument));
  }
  return arguments;
}

}  // namespace

void Shell::FollowCurrentDirectory() {
  const Drives& drives = session_.drives;
  std::error_code error;
  fs::current_path(drives.HostPath(drives.CurrentDirectory(drives.Current())), error);
}

void Shell::Execute(std::string_view line) {
  FollowCurrentDirectory();
  try {
    RunLine(line);
  } catch (const Interrupted&) {
    // "^C" is on the screen; the command has stopped.
  } catch (const std::filesystem::filesystem_error& failure) {
    // A host refusal no command foresaw ends that command, not the prompt.
    Output(console_).Line(Utf8ToCp437(failure.code().message()));
  }
  FollowCurrentDirectory();
}

void Shell::RunLine(std::string_view line) {
  const std::vector<std::string> parameters =
      batches_.empty() ? std::vector<std::string>() : batches_.back().Visible();
  const PercentContext percents{
      [this](std::string_view name) { return session_.environment.Get(name); },
      batches_.empty() ? nullptr : &parameters};
  RunParsed(ParseLine(ExpandPercents(line, percents), IsInternalCommand));
}

void Shell::RunParsed(const ParsedLine& parsed) {
  if (parsed.error) {
    Output(console_).Line(Message(*parsed.error));
    return;
  }
  if (parsed.stages.empty()) return;
  for (const Stage& stage : parsed.stages) {
    if (stage.input || stage.output) {
      Output(console_).Line(Message(Msg::kRedirectRefused));
      return;
    }
  }
  const bool into_more = parsed.stages.size() == 2 && IsPlainMore(parsed.stages[1]);
  if (parsed.stages.size() > 1 && !into_more) {
    Output(console_).Line(Message(Msg::kPipeRefused));
    return;
  }
  Output out(console_, into_more ? Paging::kMore : Paging::kNone);
  RunStage(parsed.stages.front(), out);
}

void Shell::RunCarried(std::string_view text, Output& out, bool call) {
  calling_ = call;
  RunStage(CutCommand(text, IsInternalCommand), out);
  calling_ = false;
}

void Shell::RunStage(const Stage& stage, Output& out) {
  if (stage.command.empty()) return;
  if (IsDriveChange(stage)) {
    if (session_.drives.Has(stage.command[0])) {
      session_.drives.SetCurrent(stage.command[0]);
    } else {
      out.Line(Message(Msg::kInvalidDrive));
    }
    return;
  }
  const CommandEntry* entry = FindCommand(stage.command);
  if (entry == nullptr) {
    const std::optional<CommandFile> file = FindCommandFile(stage.command);
    if (file && file->batch) {
      RunBatch(file->path, stage, out);
      return;
    }
    // A DOS program's own file name ("FORMAT.COM") never runs a host program.
    entry = ExternalByFileName(stage.command);
    if (entry == nullptr) {
      if (file && !IsConfigStatement(stage.command)) {
        RunProgram(file->path, stage, out);
      } else {
        out.Line(Message(Msg::kBadCommand));
      }
      return;
    }
  }
  Invocation invocation{*this, session_,      host_,      console_,
                        out,   stage.command, stage.tail, stage.args};
  if (invocation.HasSwitch("?")) {
    out.Page(Paging::kPause);
    std::string_view help = entry->help.Text();
    while (!help.empty()) {
      const std::size_t end = help.find('\n');
      out.Line(help.substr(0, end));
      help.remove_prefix(end == std::string_view::npos ? help.size() : end + 1);
    }
    return;
  }
  entry->run(invocation);
}

void Shell::RunProgram(const fs::path& program, const Stage& stage, Output& out) {
  FollowCurrentDirectory();
  try {
    session_.errorlevel = host_.RunProgram(program, ProgramArguments(stage.tail), console_) & 0xFF;
  } catch (const ActionFailure& failure) {
    out.Line(Message(Msg::kHostProgramFailed, {failure.what()}));
  }
}

}  // namespace vk::dos
