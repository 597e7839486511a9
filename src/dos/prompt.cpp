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
  --session_.depth;
}

}  // namespace vk::dos
