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

bool IsInternal(std::string_view word) {
  const CommandEntry* entry = FindCommand(word);
  return entry != nullptr && entry->kind == CommandKind::kInternal;
}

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

bool IsRunnable(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  constexpr fs::perms kExecute =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  return !error && fs::is_regular_file(status) &&
         (status.permissions() & kExecute) != fs::perms::none;
}

}  // namespace

std::optional<fs::path> Shell::FindProgram(std::string_view command) const {
  Msg failure{};
  if (command.find_first_of("\\:") != std::string_view::npos) {
    const auto resolved = session_.drives.Resolve(command, failure);
    if (!resolved || !resolved->exists) return std::nullopt;
    const fs::path path = session_.drives.HostPath(resolved->path);
    if (IsRunnable(path)) return path;
    return std::nullopt;
  }
  const std::string path_value = session_.environment.Get("PATH").value_or("");
  std::string_view search = path_value;
  while (!search.empty()) {
    const std::size_t semicolon = search.find(';');
    const std::string_view directory = TrimBlanks(search.substr(0, semicolon));
    search.remove_prefix(semicolon == std::string_view::npos ? search.size() : semicolon + 1);
    if (directory.empty()) continue;
    const auto resolved = session_.drives.Resolve(directory, failure);
    if (!resolved || !resolved->exists) continue;
    const fs::path host_directory = session_.drives.HostPath(resolved->path);
    std::error_code error;
    fs::path candidate = host_directory / Cp437ToHostText(command);
    if (!fs::exists(candidate, error)) {
      const std::vector<DirEntry> entries = ReadDirectory(host_directory, error);
      const DirEntry* entry = FindEntry(entries, command);
      if (entry == nullptr) continue;
      candidate = host_directory / entry->host_name;
    }
    if (IsRunnable(candidate)) return candidate;
  }
  return std::nullopt;
}

void Shell::FollowCurrentDirectory() {
  const Drives& drives = session_.drives;
  std::error_code error;
  fs::current_path(drives.HostPath(drives.CurrentDirectory(drives.Current())), error);
}

void Shell::Execute(std::string_view line) {
  FollowCurrentDirectory();
  try {
    Dispatch(line);
  } catch (const Interrupted&) {
    // "^C" is on the screen; the command has stopped.
  } catch (const std::filesystem::filesystem_error& failure) {
    // A host refusal no command foresaw ends that command, not the prompt.
    Output(console_).Line(Utf8ToCp437(failure.code().message()));
  }
  FollowCurrentDirectory();
}

void Shell::Dispatch(std::string_view line) {
  const PercentContext percents{
      [this](std::string_view name) { return session_.environment.Get(name); }, nullptr};
  const ParsedLine parsed = ParseLine(ExpandPercents(line, percents), IsInternal);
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
  if (entry == nullptr) entry = ExternalByFileName(stage.command);
  if (entry == nullptr) {
    if (IsConfigStatement(stage.command)) {
      out.Line(Message(Msg::kBadCommand));
      return;
    }
    const auto program = FindProgram(stage.command);
    if (!program) {
      out.Line(Message(Msg::kBadCommand));
      return;
    }
    try {
      host_.RunProgram(*program, ProgramArguments(stage.tail), console_);
    } catch (const ActionFailure& failure) {
      out.Line(Message(Msg::kHostProgramFailed, {failure.what()}));
    }
    return;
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

}  // namespace vk::dos
