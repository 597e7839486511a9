// EXIT, COMMAND and DOSKEY: the interpreter's own nesting and history.

#include <charconv>

#include "console/draw.hpp"
#include "dos/commands.hpp"
#include "dos/invocation.hpp"
#include "dos/session.hpp"
#include "dos/shell.hpp"

namespace vk::dos {

namespace {

constexpr long kSmallestEnvironment = 160;

// The text after the first /C or /K of a tail, or nullopt.
std::optional<std::string> LineAfter(std::string_view tail, char letter) {
  for (std::size_t i = 0; i + 1 < tail.size(); ++i) {
    if (tail[i] == '/' && draw::UpperAscii(tail[i + 1]) == letter &&
        (i + 2 == tail.size() || tail[i + 2] == ' ' || tail[i + 2] == '\t'))
      return std::string(TrimBlanks(tail.substr(i + 2)));
  }
  return std::nullopt;
}

struct DoskeySwitches {
  bool reinstall = false, history = false, macros = false;
};

// DOSKEY's switches off the front of `rest`; false (said) for one it does
// not know. Those for the line editor's buffer and mode change nothing.
bool ReadDoskeySwitches(Invocation& invocation, std::string_view& rest, DoskeySwitches& switches) {
  while (true) {
    rest = TrimBlanks(rest);
    if (rest.empty() || rest.front() != '/') return true;
    std::size_t end = 1;
    while (end < rest.size() && !IsBlank(rest[end]) && rest[end] != '/') ++end;
    const std::string_view item = rest.substr(0, end);
    rest.remove_prefix(end);
    const std::string name = Upper(item.substr(1, item.find_first_of(":=") - 1));
    if (name == "REINSTALL") {
      switches.reinstall = true;
    } else if (name == "HISTORY" || name == "H") {
      switches.history = true;
    } else if (name == "MACROS" || name == "M") {
      switches.macros = true;
    } else if (name != "BUFSIZE" && name != "INSERT" && name != "OVERSTRIKE") {
      invocation.Say(Msg::kInvalidSwitch, {Upper(item)});
      return false;
    }
  }
}

void ShowMacros(Invocation& invocation) {
  for (const auto& [name, text] : invocation.session.macros.All()) {
    std::string line = name;
    line += '=';
    line += text;
    invocation.out.Line(line);
  }
}

// "name=text" defines a macro (an empty text removes it).
void DefineMacro(Invocation& invocation, std::string_view definition) {
  const std::size_t equals = definition.find('=');
  const std::string_view name =
      TrimBlanks(definition.substr(0, equals == std::string_view::npos ? 0 : equals));
  if (name.empty() || name.find_first_of(" \t") != std::string_view::npos) {
    invocation.Say(Msg::kInvalidMacro);
    return;
  }
  std::string_view text = definition.substr(equals + 1);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  if (!invocation.session.macros.Define(name, text)) invocation.Say(Msg::kMacroMemory);
}

}  // namespace

void RunExit(Invocation& invocation) {
  // A line run on its own has no prompt to leave.
  if (invocation.session.depth > 0) invocation.session.exit_requested = true;
}

// A command interpreter started inside another: the same drives and
// directories, a copy of the environment that is dropped when it ends, and
// batch files of its own.
void RunCommand(Invocation& invocation) {
  Session& session = invocation.session;
  struct OwnEnvironment {
    Session& session;
    Environment outer = session.environment;
    ~OwnEnvironment() { session.environment = std::move(outer); }
  } const own_environment{session};
  Shell nested(session, invocation.host, invocation.console);
  nested.TakeStreams(invocation.out);
  if (const auto line = LineAfter(invocation.tail, 'C')) {
    nested.Execute(*line);
    session.exit_requested = false;  // EXIT there only ends the one line
    return;
  }
  if (const Switch* size = invocation.FindSwitch("E")) {
    long bytes = 0;
    const auto [end, failed] =
        std::from_chars(size->value.data(), size->value.data() + size->value.size(), bytes);
    if (failed != std::errc() || end != size->value.data() + size->value.size() ||
        bytes < kSmallestEnvironment || bytes > static_cast<long>(Environment::kCapacity)) {
      invocation.Say(Msg::kInvalidEnvironmentSize);
    }
  }
  invocation.out.Line();
  invocation.Say(Msg::kVersion);
  invocation.Say(Msg::kNestedBanner);
  if (const auto line = LineAfter(invocation.tail, 'K')) nested.Execute(*line);
  nested.Interactive();
}

void RunDoskey(Invocation& invocation) {
  Session& session = invocation.session;
  // The switches come first; what follows them defines a macro.
  std::string_view rest = invocation.tail;
  DoskeySwitches switches;
  if (!ReadDoskeySwitches(invocation, rest, switches)) return;
  if (!session.doskey || switches.reinstall) {
    session.doskey = true;
    session.history.clear();
    session.macros.Clear();
    invocation.Say(Msg::kDoskeyInstalled);
  }
  if (switches.history) {
    for (const std::string& line : session.history) invocation.out.Line(line);
  }
  if (switches.macros) ShowMacros(invocation);
  if (!rest.empty()) DefineMacro(invocation, rest);
}

}  // namespace vk::dos
