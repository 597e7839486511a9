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
#include "dos/pipe_buffer.hpp"
#include "dos/stage_streams.hpp"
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
    Output out(console_);
    out.SendTo(outer_sink_);
    out.Line(Message(*parsed.error));
    return;
  }
  std::span<const Stage> stages = parsed.stages;
  if (stages.empty()) return;
  // "command | MORE" with a command of the table pages on the console as
  // the command goes, as a long listing's first page should not wait for
  // its end.
  Paging last_paging = Paging::kNone;
  if (stages.size() >= 2 && IsPlainMore(stages.back()) && outer_sink_ == nullptr) {
    const Stage& before = stages[stages.size() - 2];
    if (FindCommand(before.command) != nullptr && !before.output) {
      stages = stages.first(stages.size() - 1);
      last_paging = Paging::kMore;
    }
  }
  std::unique_ptr<PipeBuffer> from_before;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const bool last = i + 1 == stages.size();
    std::unique_ptr<PipeBuffer> to_next =
        last ? nullptr : std::make_unique<PipeBuffer>(host_, session_.pipe_memory);
    if (!RunStageStreams(stages[i], last ? last_paging : Paging::kNone, from_before.get(),
                         to_next.get()))
      return;
    from_before = std::move(to_next);
  }
}

// One stage with its streams: its redirections, else the pipe from the
// stage before and to the stage after, else the batch file's or the
// console. False when the line is to stop (the message is shown).
bool Shell::RunStageStreams(const Stage& stage, Paging paging, PipeBuffer* from_before,
                            PipeBuffer* to_next) {
  Output console_out(console_);
  std::unique_ptr<HostFile> redirected_input;
  if (stage.input) {
    redirected_input = OpenRedirectedInput(session_.drives, host_, *stage.input, console_out);
    if (!redirected_input) return false;
  }
  std::optional<RedirectedOutput> redirected_output;
  if (stage.output) {
    redirected_output = OpenRedirectedOutput(session_.drives, host_, *stage.output, console_out);
    if (!redirected_output) return false;
  }
  std::unique_ptr<HostFile> piped_input = from_before ? from_before->Reader() : nullptr;
  Output out(console_, paging);
  if (redirected_output) {
    out.SendTo(redirected_output->writer.get());
  } else {
    out.SendTo(to_next != nullptr ? to_next : outer_sink_);
  }
  if (redirected_input) {
    out.ReadFrom(redirected_input.get());
  } else if (piped_input) {
    out.ReadFrom(piped_input.get(), from_before->IsLayerText());
  } else {
    out.ReadFrom(outer_input_, outer_input_layer_text_);
  }
  try {
    RunStage(stage, out);
  } catch (const OutputRefused&) {
    // Writing where the batch file (or COMMAND) was sent: that stage says why.
    if (!redirected_output && to_next == nullptr) throw;
    console_out.Line(redirected_output ? redirected_output->fault : Message(Msg::kPipeFailed));
    return false;
  }
  if (to_next != nullptr && out.WroteText()) to_next->MarkLayerText();
  if (redirected_output) {
    std::error_code error;
    if (!redirected_output->writer->Commit(error)) {
      console_out.Line(redirected_output->fault);
      return false;
    }
  }
  return true;
}

void Shell::TakeStreams(Output& out) {
  outer_sink_ = out.Sink();
  outer_input_ = out.Input();
  outer_input_layer_text_ = out.InputIsLayerText();
}

void Shell::RunCarried(std::string_view text, Output& out, bool call) {
  calling_ = call;
  struct Calling {  // however the command ends, the next is not CALL's
    bool& calling;
    ~Calling() { calling = false; }
  } const reset{calling_};
  RunStage(CutCommand(text, IsInternalCommand), out);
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
  // Text of the layer's own reaches a host program as the host's text.
  std::unique_ptr<HostFile> host_text;
  ProgramStreams streams{out.Input(), out.Sink()};
  if (streams.input != nullptr && out.InputIsLayerText()) {
    host_text = HostTextReader(*streams.input);
    streams.input = host_text.get();
  }
  try {
    session_.errorlevel =
        host_.RunProgram(program, ProgramArguments(stage.tail), console_, streams) & 0xFF;
  } catch (const ActionFailure& failure) {
    out.Line(Message(Msg::kHostProgramFailed, {failure.what()}));
  }
}

}  // namespace vk::dos
