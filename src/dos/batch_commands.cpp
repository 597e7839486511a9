// The batch files' commands: CALL, FOR, GOTO, IF, SHIFT and CHOICE.

#include <charconv>
#include <chrono>
#include <filesystem>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "dos/batch.hpp"
#include "dos/commands.hpp"
#include "dos/file_specs.hpp"
#include "dos/invocation.hpp"
#include "dos/session.hpp"
#include "dos/shell.hpp"
#include "dos/wildcards.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxChoiceSeconds = 99;

bool IsDelimiter(char c) {
  return IsBlank(c) || c == ',' || c == ';' || c == '=';
}

// Takes the next word (up to a delimiter) off the front of `text`.
std::string_view NextWord(std::string_view& text) {
  std::size_t start = 0;
  while (start < text.size() && IsDelimiter(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !IsDelimiter(text[end])) ++end;
  const std::string_view word = text.substr(start, end - start);
  text.remove_prefix(end);
  return word;
}

// Takes a string of IF's comparison off the front of `text`: up to a blank
// or "==", double quotes keeping blanks inside.
std::string_view NextCompared(std::string_view& text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  std::size_t end = start;
  bool quoted = false;
  while (end < text.size()) {
    if (text[end] == '"') quoted = !quoted;
    if (!quoted && (IsBlank(text[end]) || text.substr(end).starts_with("=="))) break;
    ++end;
  }
  const std::string_view word = text.substr(start, end - start);
  text.remove_prefix(end);
  return word;
}

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failed != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// IF EXIST: a file (not a directory) matches; "dir\NUL" stands for the
// directory itself, as on DOS.
bool Exists(Invocation& invocation, std::string_view typed) {
  const Drives& drives = invocation.session.drives;
  std::string_view directory_part, name_part;
  Drives::SplitLast(typed, directory_part, name_part);
  Msg failure{};
  if (SameText(name_part, "NUL")) {
    const auto directory = drives.Resolve(directory_part, failure);
    std::error_code error;
    return directory && directory->exists &&
           fs::is_directory(drives.HostPath(directory->path), error);
  }
  auto spec = ReadFileSpec(drives, typed, failure);
  return spec && !spec->names_directory && !MatchingFiles(*spec, false, true).empty();
}

// The condition at the front of IF's text; nullopt (the text unchanged)
// when it is malformed.
std::optional<bool> Condition(Invocation& invocation, std::string_view& text) {
  std::string_view rest = text;
  std::string_view word = NextWord(rest);
  if (SameText(word, "ERRORLEVEL")) {
    const std::optional<int> level = Number(NextWord(rest));
    if (!level) return std::nullopt;
    text = rest;
    return invocation.session.errorlevel >= *level;
  }
  if (SameText(word, "EXIST")) {
    const std::string_view name = NextWord(rest);
    if (name.empty()) return std::nullopt;
    text = rest;
    return Exists(invocation, name);
  }
  rest = text;
  const std::string_view first = NextCompared(rest);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  if (first.empty() || !rest.starts_with("==")) return std::nullopt;
  rest.remove_prefix(2);
  const std::string_view second = NextCompared(rest);
  if (second.empty()) return std::nullopt;
  text = rest;
  return first == second;
}

// The files a FOR item with wildcards stands for, each with the directory
// part as typed.
std::vector<std::string> MatchingNames(Invocation& invocation, std::string_view item) {
  Msg failure{};
  auto spec = ReadFileSpec(invocation.session.drives, item, failure);
  if (!spec || spec->names_directory) return {};
  std::string_view directory_part, name_part;
  Drives::SplitLast(item, directory_part, name_part);
  std::vector<std::string> names;
  for (const DirEntry* entry : MatchingFiles(*spec, false, false))
    names.push_back(std::string(directory_part) + entry->name);
  return names;
}

// `command` with every "%v" replaced by `value`.
std::string Substituted(std::string_view command, std::string_view variable,
                        std::string_view value) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t found = command.find(variable, at);
    out += command.substr(at, found - at);
    if (found == std::string_view::npos) break;
    out += value;
    at = found + variable.size();
  }
  return out;
}

struct Choice {
  std::string keys = "YN";
  bool list = true;
  bool case_sensitive = false;
  std::optional<char> timeout_key;
  int timeout_seconds = 0;
  std::string text;
};

// One of CHOICE's switches (/C:keys, /N, /S, /T:key,seconds) into
// `choice`; false when it is wrong.
bool ReadChoiceSwitch(std::string_view item, Choice& choice) {
  std::string_view value = item.substr(std::min<std::size_t>(2, item.size()));
  if (value.starts_with(':')) value.remove_prefix(1);
  const char letter = item.size() > 1 ? draw::UpperAscii(item[1]) : '\0';
  if (letter == 'C') {
    choice.keys = std::string(value);
    return !choice.keys.empty();
  }
  if (letter == 'N' && item.size() == 2) {
    choice.list = false;
    return true;
  }
  if (letter == 'S' && item.size() == 2) {
    choice.case_sensitive = true;
    return true;
  }
  if (letter != 'T') return false;
  const std::optional<int> seconds =
      value.size() >= 3 && value[1] == ',' ? Number(value.substr(2)) : std::nullopt;
  if (!seconds || *seconds < 0 || *seconds > kMaxChoiceSeconds) return false;
  choice.timeout_key = value[0];
  choice.timeout_seconds = *seconds;
  return true;
}

// CHOICE's switches, then its text; false (the message shown) when one is
// wrong.
bool ReadChoice(Invocation& invocation, Choice& choice) {
  std::string_view rest = invocation.tail;
  while (true) {
    const std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos || rest[start] != '/') {
      choice.text = start == std::string_view::npos ? "" : std::string(rest.substr(start));
      return true;
    }
    std::size_t end = start + 1;
    while (end < rest.size() && !IsBlank(rest[end]) && rest[end] != '/') ++end;
    const std::string_view item = rest.substr(start, end - start);
    rest.remove_prefix(end);
    if (!ReadChoiceSwitch(item, choice)) {
      invocation.Say(Msg::kInvalidSwitch, {Upper(item)});
      return false;
    }
  }
}

// A key as CHOICE compares it: upper case unless /S.
char Folded(const Choice& choice, char key) {
  return choice.case_sensitive ? key : draw::UpperAscii(key);
}

// CHOICE's text, then its keys listed as [Y,N]? unless /N.
std::string ChoiceQuestion(const Choice& choice) {
  std::string question = choice.text;
  if (!choice.list) return question;
  question += '[';
  for (std::size_t i = 0; i < choice.keys.size(); ++i) {
    if (i > 0) question += ',';
    question += Folded(choice, choice.keys[i]);
  }
  return question + "]?";
}

// Where in `keys` the key picked stands: the user's, or the timeout's key
// when the time is up; any other key rings the bell.
std::size_t PickedChoice(Invocation& invocation, const Choice& choice, const std::string& keys) {
  Console& console = invocation.console;
  const auto deadline = console.Clock().Monotonic() + std::chrono::seconds(choice.timeout_seconds);
  while (true) {
    char picked = '\0';
    if (choice.timeout_key &&
        !console.WaitForKey(std::max(deadline - console.Clock().Monotonic(), Duration::zero()))) {
      picked = *choice.timeout_key;
    } else {
      const std::string key = invocation.out.WaitKey();
      if (key.size() == 1) picked = key[0];
    }
    const std::size_t index =
        picked == '\0' ? std::string::npos : keys.find(Folded(choice, picked));
    if (index != std::string::npos) return index;
    console.PrintText("\a");
  }
}

}  // namespace

void RunCall(Invocation& invocation) {
  invocation.shell.RunCarried(invocation.tail, invocation.out, true);
}

void RunShift(Invocation& invocation) {
  if (BatchFile* file = invocation.shell.CurrentBatch()) ++file->shifted;
}

void RunGoto(Invocation& invocation) {
  BatchFile* file = invocation.shell.CurrentBatch();
  if (file == nullptr) return;  // at the prompt GOTO does nothing
  std::string_view tail = invocation.tail;
  const std::string_view label = NextWord(tail);
  if (!file->GoTo(label)) {
    invocation.Say(Msg::kLabelNotFound);
    file->next = file->lines.size();
  }
}

void RunIf(Invocation& invocation) {
  std::string_view text = invocation.tail;
  std::string_view rest = text;
  const bool negate = SameText(NextWord(rest), "NOT");
  if (negate) text = rest;
  const std::optional<bool> holds = Condition(invocation, text);
  if (!holds || TrimBlanks(text).empty()) {
    invocation.Say(Msg::kSyntaxError);
    return;
  }
  if (*holds != negate) invocation.shell.RunCarried(text, invocation.out);
}

void RunFor(Invocation& invocation) {
  std::string_view text = invocation.tail;
  const std::string_view variable = NextWord(text);
  std::string_view in = NextWord(text);
  const std::size_t open = text.find('(');
  const std::size_t close = text.find(')');
  if (variable.size() != 2 || variable[0] != '%' || !SameText(in, "IN") ||
      open == std::string_view::npos || close == std::string_view::npos || close < open ||
      !TrimBlanks(text.substr(0, open)).empty()) {
    invocation.Say(Msg::kSyntaxError);
    return;
  }
  std::string_view set = text.substr(open + 1, close - open - 1);
  std::string_view command = text.substr(close + 1);
  if (!SameText(NextWord(command), "DO") || TrimBlanks(command).empty()) {
    invocation.Say(Msg::kSyntaxError);
    return;
  }
  std::string_view carried = command;
  if (SameText(NextWord(carried), "FOR")) {
    invocation.Say(Msg::kForNested);
    return;
  }
  for (std::string_view item = NextWord(set); !item.empty(); item = NextWord(set)) {
    const std::vector<std::string> values = HasWildcards(item)
                                                ? MatchingNames(invocation, item)
                                                : std::vector<std::string>{std::string(item)};
    for (const std::string& value : values) {
      invocation.out.CheckBreak();
      invocation.shell.RunCarried(Substituted(command, variable, value), invocation.out);
    }
  }
}

void RunChoice(Invocation& invocation) {
  Choice choice;
  if (!ReadChoice(invocation, choice)) return;
  std::string keys;
  for (const char c : choice.keys) keys += Folded(choice, c);
  if (choice.timeout_key && keys.find(Folded(choice, *choice.timeout_key)) == std::string::npos) {
    invocation.Say(Msg::kInvalidParameter);
    return;
  }
  invocation.session.errorlevel = 0;
  invocation.out.Text(ChoiceQuestion(choice));
  const std::size_t index = PickedChoice(invocation, choice, keys);
  invocation.out.Line(std::string(1, keys[index]));
  invocation.session.errorlevel = static_cast<int>(index) + 1;
}

}  // namespace vk::dos
