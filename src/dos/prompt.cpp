// The interactive prompt and the PROMPT text.

#include <optional>
#include <span>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "dos/clock_text.hpp"
#include "dos/messages.hpp"
#include "dos/output.hpp"
#include "dos/shell.hpp"
#include "dos/text.hpp"
#include "dos/text_decoder.hpp"

namespace vk::dos {

namespace {

constexpr std::string_view kDefaultPrompt = "$N$G";

}  // namespace

std::string Shell::PromptText() const {
  const std::string format =
      session_.environment.Get("PROMPT").value_or(std::string(kDefaultPrompt));
  const Drives& drives = session_.drives;
  std::string text;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '$' || i + 1 == format.size()) {
      text += format[i];
      continue;
    }
    switch (draw::UpperAscii(format[++i])) {
      case 'Q':
        text += '=';
        break;
      case '$':
        text += '$';
        break;
      case 'T':
        text += PromptTime(console_.Now());
        break;
      case 'D':
        text += DosDate(console_.Now());
        break;
      case 'P':
        text += drives.DosForm(drives.CurrentDirectory(drives.Current()));
        break;
      case 'V':
        text += Message(Msg::kVersion);
        break;
      case 'N':
        text += drives.Current();
        break;
      case 'G':
        text += '>';
        break;
      case 'L':
        text += '<';
        break;
      case 'B':
        text += '|';
        break;
      case 'H':
        if (!text.empty()) text.pop_back();
        break;
      case 'E':
        text += '\x1b';
        break;
      case '_':
        text += '\r';
        break;
      default:
        break;  // DOS shows nothing for an unknown code
    }
  }
  return text;
}

void Shell::Interactive() {
  if (session_.depth >= Session::kMaxDepth) {
    Output(console_).Line(Message(Msg::kNestedTooDeep));
    return;
  }
  ++session_.depth;
  if (outer_input_ != nullptr) {
    RunInputLines();
  } else {
    ReadKeyboardLines();
  }
  --session_.depth;
}

// A COMMAND whose input is redirected or piped takes its lines from there,
// each shown after the prompt as if typed (where its output goes), until
// EXIT or the input's end, where COMMAND.COM would wait for ever.
void Shell::RunInputLines() {
  Output out(console_);
  out.SendTo(outer_sink_);
  out.ReadFrom(outer_input_, outer_input_layer_text_);
  bool ran_command = true;
  while (!session_.exit_requested) {
    std::optional<std::string> line = out.InputLine();
    if (!line) break;
    if (!outer_input_layer_text_) line = LineText(*line);
    if (ran_command) out.Line();
    out.Text(session_.echo ? PromptText() : std::string());
    out.Line(*line);
    ran_command = !TrimBlanks(*line).empty();
    Execute(*line);
  }
  session_.exit_requested = false;
}

void Shell::ReadKeyboardLines() {
  bool ran_command = true;
  while (true) {
    // As COMMAND.COM, a blank line after a command and before the prompt.
    if (ran_command) console_.PrintLine();
    const std::string prompt = session_.echo ? PromptText() : std::string();
    CommandLineEditing editing;
    if (session_.doskey) editing.history = session_.history;
    editing.template_line = &session_.template_line;
    editing.doskey = session_.doskey;
    // Ctrl-C abandons the line: "^C" is shown and a new prompt follows.
    const std::optional<std::string> line = console_.ReadCommandLine(prompt, editing);
    ran_command = !line || !TrimBlanks(*line).empty();
    if (!line) continue;
    if (session_.doskey) {
      session_.Remember(*line);
      for (const std::string& command : session_.macros.Expand(*line)) {
        Execute(command);
        if (session_.exit_requested) break;
      }
    } else {
      Execute(*line);
    }
    if (session_.exit_requested) {
      session_.exit_requested = false;
      break;
    }
  }
}

}  // namespace vk::dos
