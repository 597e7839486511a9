// EXIT, COMMAND and DOSKEY: the interpreter's own nesting and history.

#include <charconv>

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
    if (tail[i] == '/' && std::toupper(static_cast<unsigned char>(tail[i + 1])) == letter &&
        (i + 2 == tail.size() || tail[i + 2] == ' ' || tail[i + 2] == '\t'))
      return std::string(TrimBlanks(tail.substr(i + 2)));
  }
  return std::nullopt;
}

}  // namespace

void RunExit(Invocation& invocation) {
  // A line run on its own has no prompt to leave.
  if (invocation.session.depth > 0) invocation.session.exit_requested = true;
}

void RunCommand(Invocation& invocation) {
  if (const auto line = LineAfter(invocation.tail, 'C')) {
    invocation.shell.Execute(*line);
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
  if (const auto line = LineAfter(invocation.tail, 'K')) invocation.shell.Execute(*line);
  invocation.shell.Interactive();
}

void RunDoskey(Invocation& invocation) {
  Session& session = invocation.session;
  if (!invocation.OnlySwitches(
          {"REINSTALL", "HISTORY", "H", "BUFSIZE", "MACROS", "M", "INSERT", "OVERSTRIKE"}))
    return;
  if (!invocation.args.words.empty()) {
    invocation.Say(Msg::kNoMacros);
    return;
  }
  if (invocation.HasSwitch("HISTORY") || invocation.HasSwitch("H")) {
    for (const std::string& line : session.history) invocation.out.Line(line);
    return;
  }
  if (invocation.HasSwitch("MACROS") || invocation.HasSwitch("M")) return;  // none are kept
  if (!session.doskey || invocation.HasSwitch("REINSTALL")) {
    session.doskey = true;
    session.history.clear();
    invocation.Say(Msg::kDoskeyInstalled);
  }
}

}  // namespace vk::dos
