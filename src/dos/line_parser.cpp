#include "dos/line_parser.hpp"

#include <cctype>

namespace vk::dos {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Where the command word ends, as COMMAND.COM cuts it.
bool EndsCommandWord(char c) {
  return IsBlank(c) || c == '/' || c == ',' || c == ';' || c == '=' || c == '+' || c == '"';
}

bool IsArgumentDelimiter(char c) {
  return IsBlank(c) || c == ',' || c == ';' || c == '=';
}

// The positions of `wanted` outside double quotes.
std::vector<std::size_t> Unquoted(std::string_view line, std::string_view wanted) {
  std::vector<std::size_t> found;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (!quoted && wanted.find(line[i]) != std::string_view::npos) found.push_back(i);
  }
  return found;
}

}  // namespace

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

LineParts SplitLine(std::string_view line,
                    const std::function<bool(std::string_view)>& is_internal) {
  LineParts parts;
  if (!Unquoted(line, "<>").empty()) {
    parts.refused = Msg::kRedirectRefused;
    return parts;
  }
  const std::vector<std::size_t> bars = Unquoted(line, "|");
  if (!bars.empty()) {
    if (bars.size() > 1 || !SameText(TrimBlanks(line.substr(bars.front() + 1)), "MORE")) {
      parts.refused = Msg::kPipeRefused;
      return parts;
    }
    parts.into_more = true;
    line = line.substr(0, bars.front());
  }

  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !EndsCommandWord(line[end])) ++end;
  std::string_view word = line.substr(start, end - start);
  // "cd\dos", "cd..", "echo.": an internal command joined to its argument.
  const std::size_t joint = word.find_first_of(".\\");
  if (joint != std::string_view::npos && joint > 0 && !is_internal(word) &&
      is_internal(word.substr(0, joint))) {
    end = start + joint;
    word = word.substr(0, joint);
  }
  parts.command = std::string(word);
  parts.tail = std::string(line.substr(end));
  return parts;
}

Arguments SplitArguments(std::string_view tail) {
  Arguments arguments;
  std::size_t i = 0;
  while (i < tail.size()) {
    if (IsArgumentDelimiter(tail[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    if (tail[i] == '/') {
      ++i;
      while (i < tail.size() && !IsArgumentDelimiter(tail[i]) && tail[i] != '/') ++i;
      Switch item;
      item.text = std::string(tail.substr(start, i - start));
      const std::string_view body = std::string_view(item.text).substr(1);
      const std::size_t colon = body.find(':');
      item.name = Upper(body.substr(0, colon));
      if (colon != std::string_view::npos) item.value = std::string(body.substr(colon + 1));
      arguments.switches.push_back(std::move(item));
      continue;
    }
    Word word;
    while (i < tail.size() && !IsArgumentDelimiter(tail[i]) && tail[i] != '/') {
      if (tail[i] == '"') {
        word.quoted = true;
        const std::size_t close = tail.find('"', i + 1);
        const std::size_t stop = close == std::string_view::npos ? tail.size() : close;
        word.text += tail.substr(i + 1, stop - i - 1);
        i = close == std::string_view::npos ? tail.size() : close + 1;
      } else {
        word.text += tail[i++];
      }
    }
    word.raw = std::string(tail.substr(start, i - start));
    arguments.words.push_back(std::move(word));
  }
  return arguments;
}

}  // namespace vk::dos
