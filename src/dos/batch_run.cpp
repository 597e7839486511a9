// Running a batch file: its lines one after another through the same
// executor as the prompt's, echoed while ECHO is on, with CALL, chaining and
// Ctrl-C's "Terminate batch job (Y/N)?".

#include <array>

#include "console/console.hpp"
#include "console/cp437.hpp"
#include "console/draw.hpp"
#include "dos/command_table.hpp"
#include "dos/file_specs.hpp"
#include "dos/messages.hpp"
#include "dos/shell.hpp"
#include "dos/text.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

// The whole text of a batch file (at most kMaxBatchBytes), or nullopt when
// it cannot be read.
std::optional<std::string> ReadBatchText(DosHost& host, const fs::path& path) {
  const auto file = OpenPlainFile(host, path, FileOpen::kRead);
  if (!file) return std::nullopt;
  std::string text;
  std::array<char, kReadChunk> buffer;
  while (text.size() < kMaxBatchBytes) {
    const std::ptrdiff_t got = file->Read(buffer);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return text;
}

// Asks whether every batch file running should end; Ctrl-C asks again.
bool AskTerminate(Output& out) {
  while (true) {
    try {
      out.Text(Message(Msg::kTerminateBatch) + " ");
      while (true) {
        const std::string key = out.WaitKey();
        const char letter = draw::UpperAscii(key[0]);
        if (key.size() == 1 && (letter == 'Y' || letter == 'N')) {
          out.Line(std::string(1, letter));
          return letter == 'Y';
        }
      }
    } catch (const Interrupted&) {
      // "^C" is shown; the question comes again.
    }
  }
}

}  // namespace

void Shell::RunBatch(const fs::path& path, const Stage& stage, Output& out) {
  const std::optional<std::string> text = ReadBatchText(host_, path);
  if (!text) {
    out.Line(Message(Msg::kBatchMissing));
    return;
  }
  BatchFile file;
  file.lines = BatchLines(*text);
  file.parameters.push_back(stage.command);
  for (std::string& parameter : BatchParameters(stage.tail))
    file.parameters.push_back(std::move(parameter));
  // Named in a batch file without CALL: it takes that one's place.
  if (!batches_.empty() && !std::exchange(calling_, false)) {
    batches_.back() = std::move(file);
    return;
  }
  calling_ = false;
  if (batches_.size() >= kMaxBatchDepth) {
    out.Line(Message(Msg::kBatchTooDeep));
    return;
  }
  // Its lines write where the batch file was sent, and read what it was
  // given; however it ends (an output that takes no more ends it too),
  // what was before comes back.
  struct Running {
    Shell& shell;
    FileWriter* sink = shell.outer_sink_;
    HostFile* input = shell.outer_input_;
    bool layer_text = shell.outer_input_layer_text_;
    bool outermost = shell.batches_.size() == 1;  // made after the push
    bool echo = shell.session_.echo;
    ~Running() {
      shell.batches_.pop_back();
      shell.outer_sink_ = sink;
      shell.outer_input_ = input;
      shell.outer_input_layer_text_ = layer_text;
      if (outermost) {
        shell.ending_batches_ = false;
        shell.session_.echo = echo;
      }
    }
  };
  batches_.push_back(std::move(file));
  const Running running{*this};
  outer_sink_ = out.Sink();
  outer_input_ = out.Input();
  outer_input_layer_text_ = out.InputIsLayerText();
  const std::size_t level = batches_.size() - 1;
  while (!ending_batches_ && !session_.exit_requested && !batches_[level].Ended())
    RunBatchLine(level);
}

void Shell::RunBatchLine(std::size_t level) {
  BatchFile& file = batches_[level];
  const std::string line = file.lines[file.next++];
  Output out(console_);
  out.SendTo(outer_sink_);
  try {
    // A batch file that never ends (a GOTO loop) stops on Ctrl-C.
    out.CheckBreak();
    if (TrimBlanks(line).empty() || IsLabelLine(line)) return;
    const std::vector<std::string> parameters = file.Visible();
    const PercentContext percents{
        [this](std::string_view name) { return session_.environment.Get(name); }, &parameters};
    const std::string expanded = ExpandPercents(line, percents);
    const ParsedLine parsed = ParseLine(expanded, IsInternalCommand);
    if (session_.echo && !parsed.quiet) {
      out.Line();
      out.Line(PromptText() + std::string(TrimBlanks(expanded)));
    }
    FollowCurrentDirectory();
    RunParsed(parsed);
  } catch (const Interrupted&) {
    if (AskTerminate(out)) ending_batches_ = true;
  } catch (const std::filesystem::filesystem_error& failure) {
    out.Line(Utf8ToCp437(failure.code().message()));
  }
}

}  // namespace vk::dos
