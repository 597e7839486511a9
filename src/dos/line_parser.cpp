#include "dos/line_parser.hpp"

#include "dos/text.hpp"

namespace vk::dos {

namespace {

// Where the command word ends, as COMMAND.COM cuts it.
bool EndsCommandWord(char c) {
  return IsBlank(c) || c == '/' || c == ',' || c == ';' || c == '=' || c == '+' || c == '"';
}

bool IsArgumentDelimiter(char c) {
  return IsBlank(c) || c == ',' || c == ';' || c == '=';
}

bool EndsRedirectionName(char c) {
  return IsBlank(c) || c == '<' || c == '>' || c == '|';
}

// The pieces of `line` between the bars outside double quotes.
std::vector<std::string_view> SplitAtBars(std::string_view line) {
  std::vector<std::string_view> pieces;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && line[i] == '|') {
      pieces.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  pieces.push_back(line.substr(start));
  return pieces;
}

// The text inside the double quote at text[at], up to the closing one or
// the end; `at` moves past it.
std::string_view TakeQuoted(std::string_view text, std::size_t& at) {
  const std::size_t close = text.find('"', at + 1);
  const std::size_t stop = close == std::string_view::npos ? text.size() : close;
  const std::string_view inside = text.substr(at + 1, stop - at - 1);
  at = close == std::string_view::npos ? text.size() : close + 1;
  return inside;
}

// The name a redirection at text[at] goes to, blanks before it passed over:
// in double quotes, or up to a blank or the next redirection or bar.
std::string TakeRedirectionName(std::string_view text, std::size_t& at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at < text.size() && text[at] == '"') return std::string(TakeQuoted(text, at));
  const std::size_t start = at;
  while (at < text.size() && !EndsRedirectionName(text[at])) ++at;
  return std::string(text.substr(start, at - start));
}

// Takes the redirections out of one stage's text; false when one has no name.
bool TakeRedirections(std::string_view text, std::string& rest, Stage& stage) {
  bool quoted = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted || (c != '<' && c != '>')) {
      rest += c;
      ++i;
      continue;
    }
    const bool append = c == '>' && i + 1 < text.size() && text[i + 1] == '>';
    i += append ? 2 : 1;
    std::string target = TakeRedirectionName(text, i);
    if (target.empty()) return false;
    if (c == '<') {
      stage.input = std::move(target);
    } else {
      stage.output = Redirection{std::move(target), append};
    }
  }
  return true;
}

// The switch at tail[at] ("/X", "/X:value"), up to a delimiter or the next
// slash; `at` moves past it.
Switch TakeSwitch(std::string_view tail, std::size_t& at) {
  const std::size_t start = at++;
  while (at < tail.size() && !IsArgumentDelimiter(tail[at]) && tail[at] != '/') ++at;
  Switch item;
  item.text = std::string(tail.substr(start, at - start));
  const std::string_view body = std::string_view(item.text).substr(1);
  const std::size_t colon = body.find(':');
  item.name = Upper(body.substr(0, colon));
  if (colon != std::string_view::npos) item.value = std::string(body.substr(colon + 1));
  return item;
}

// The word at tail[at], up to a delimiter or a slash outside double quotes
// (the quotes taken off its text); `at` moves past it.
Word TakeWord(std::string_view tail, std::size_t& at) {
  const std::size_t start = at;
  Word word;
  while (at < tail.size() && !IsArgumentDelimiter(tail[at]) && tail[at] != '/') {
    if (tail[at] == '"') {
      word.quoted = true;
      word.text += TakeQuoted(tail, at);
    } else {
      word.text += tail[at++];
    }
  }
  word.raw = std::string(tail.substr(start, at - start));
  return word;
}

}  // namespace

std::string ExpandPercents(std::string_view line, const PercentContext& context) {
  std::string out;
  const bool in_batch = context.arguments != nullptr;
  std::size_t i = 0;
  while (i < line.size() && out.size() < kMaxExpandedLine) {
    if (line[i] != '%' || i + 1 == line.size()) {
      out += line[i++];
      continue;
    }
    const char next = line[i + 1];
    if (next == '%') {
      out += '%';
      i += 2;
      continue;
    }
    if (in_batch && next >= '0' && next <= '9') {
      const auto index = static_cast<std::size_t>(next - '0');
      if (index < context.arguments->size()) out += (*context.arguments)[index];
      i += 2;
      continue;
    }
    const std::size_t close = line.find('%', i + 1);
    if (close == std::string_view::npos) {
      out += line.substr(i);
      break;
    }
    const std::string_view name = line.substr(i + 1, close - i - 1);
    const std::optional<std::string> value = context.variable(name);
    if (value) {
      out += *value;
    } else if (!in_batch) {
      out += line.substr(i, close - i + 1);
    }
    i = close + 1;
  }
  if (out.size() > kMaxExpandedLine) out.resize(kMaxExpandedLine);
  return out;
}

Stage CutCommand(std::string_view text, const InternalTest& is_internal) {
  Stage stage;
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !EndsCommandWord(text[end])) ++end;
  std::string_view word = text.substr(start, end - start);
  // "cd\dos", "cd..", "echo.": an internal command joined to its argument.
  const std::size_t joint = word.find_first_of(".\\");
  if (joint != std::string_view::npos && joint > 0 && !is_internal(word) &&
      is_internal(word.substr(0, joint))) {
    end = start + joint;
    word = word.substr(0, joint);
  }
  stage.command = std::string(word);
  stage.tail = std::string(text.substr(end));
  stage.args = SplitArguments(stage.tail);
  return stage;
}

ParsedLine ParseLine(std::string_view line, const InternalTest& is_internal) {
  ParsedLine parsed;
  std::size_t start = 0;
  while (start < line.size() && (IsBlank(line[start]) || line[start] == '@')) {
    if (line[start] == '@') parsed.quiet = true;
    ++start;
  }
  line.remove_prefix(start);
  const std::vector<std::string_view> pieces = SplitAtBars(line);
  for (std::string_view piece : pieces) {
    Stage redirections;
    std::string rest;
    if (!TakeRedirections(piece, rest, redirections)) {
      parsed.error = Msg::kSyntaxError;
      break;
    }
    Stage stage = CutCommand(rest, is_internal);
    stage.input = std::move(redirections.input);
    stage.output = std::move(redirections.output);
    // Only a blank line is a line without a command; a stage of a pipe needs one.
    if (stage.command.empty() && pieces.size() > 1) {
      parsed.error = Msg::kSyntaxError;
      break;
    }
    parsed.stages.push_back(std::move(stage));
  }
  const bool blank = parsed.stages.size() == 1 && parsed.stages[0].command.empty() &&
                     !parsed.stages[0].input && !parsed.stages[0].output;
  if (parsed.error || blank) parsed.stages.clear();
  return parsed;
}

Arguments SplitArguments(std::string_view tail) {
  Arguments arguments;
  std::size_t i = 0;
  while (i < tail.size()) {
    if (IsArgumentDelimiter(tail[i])) {
      ++i;
    } else if (tail[i] == '/') {
      arguments.switches.push_back(TakeSwitch(tail, i));
      arguments.switches.back().words_before = arguments.words.size();
    } else {
      arguments.words.push_back(TakeWord(tail, i));
    }
  }
  return arguments;
}

}  // namespace vk::dos
