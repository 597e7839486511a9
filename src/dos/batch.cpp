#include "dos/batch.hpp"

#include <algorithm>

#include "dos/text.hpp"
#include "dos/text_decoder.hpp"

namespace vk::dos {

namespace {

constexpr std::size_t kLabelLength = 8;
constexpr std::size_t kVisibleParameters = 10;

bool IsParameterDelimiter(char c) {
  return IsBlank(c) || c == ',' || c == ';' || c == '=';
}

// The label a label line or GOTO names: up to a blank or delimiter, cut to
// its first eight characters.
std::string_view LabelName(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == ':') text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && !IsParameterDelimiter(text[end])) ++end;
  return text.substr(0, std::min(end, kLabelLength));
}

}  // namespace

std::vector<std::string> BatchLines(std::string_view text) {
  text = text.substr(0, std::min(text.find('\x1a'), kMaxBatchBytes));
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string line = LineText(raw);
    if (line.size() > kMaxBatchLine) line.resize(kMaxBatchLine);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> BatchParameters(std::string_view tail) {
  std::vector<std::string> parameters;
  std::size_t i = 0;
  while (i < tail.size()) {
    if (IsParameterDelimiter(tail[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    bool quoted = false;
    while (i < tail.size() && (quoted || !IsParameterDelimiter(tail[i]))) {
      if (tail[i] == '"') quoted = !quoted;
      ++i;
    }
    parameters.emplace_back(tail.substr(start, i - start));
  }
  return parameters;
}

bool IsLabelLine(std::string_view line) {
  line = TrimBlanks(line);
  return !line.empty() && line.front() == ':';
}

std::vector<std::string> BatchFile::Visible() const {
  std::vector<std::string> visible;
  for (std::size_t i = shifted; i < parameters.size() && visible.size() < kVisibleParameters; ++i)
    visible.push_back(parameters[i]);
  return visible;
}

bool BatchFile::GoTo(std::string_view label) {
  const std::string_view wanted = LabelName(label);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsLabelLine(lines[i]) && SameText(LabelName(lines[i]), wanted)) {
      next = i + 1;
      return true;
    }
  }
  return false;
}

}  // namespace vk::dos
