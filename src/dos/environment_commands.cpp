// SET, PATH and PROMPT: the environment that lives for the whole run.

#include "dos/commands.hpp"
#include "dos/invocation.hpp"
#include "dos/session.hpp"

namespace vk::dos {

namespace {

// The tail without the one delimiter that follows the command word.
std::string_view Value(std::string_view tail) {
  if (!tail.empty() && (tail.front() == ' ' || tail.front() == '\t' || tail.front() == '='))
    tail.remove_prefix(1);
  return tail;
}

void Store(Invocation& invocation, std::string_view name, std::string_view value) {
  if (!invocation.session.environment.Set(name, value)) invocation.Say(Msg::kOutOfEnvironment);
}

}  // namespace

void RunSet(Invocation& invocation) {
  const std::string_view text = TrimBlanks(invocation.tail);
  if (text.empty()) {
    for (const auto& [name, value] : invocation.session.environment.Variables()) {
      std::string line = name;
      line += '=';
      line += value;
      invocation.out.Line(line);
    }
    return;
  }
  // As COMMAND.COM: the name is everything before the first equals sign,
  // blanks included, and the value everything after it.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    invocation.Say(Msg::kSyntaxError);
    return;
  }
  Store(invocation, text.substr(0, equals), text.substr(equals + 1));
}

void RunPath(Invocation& invocation) {
  const std::string_view value = TrimBlanks(Value(invocation.tail));
  if (value.empty()) {
    const auto path = invocation.session.environment.Get("PATH");
    if (path) {
      invocation.out.Line("PATH=" + *path);
    } else {
      invocation.Say(Msg::kNoPath);
    }
    return;
  }
  const std::string path = value == ";" ? std::string() : Upper(value);  // ";" clears it
  Store(invocation, "PATH", path);
}

void RunPrompt(Invocation& invocation) {
  Store(invocation, "PROMPT", Value(invocation.tail));
}

}  // namespace vk::dos
