#include "dos/doskey.hpp"

#include <algorithm>

#include "console/draw.hpp"
#include "dos/text.hpp"

namespace vk::dos {

namespace {

// The most parameters a macro takes ($1 to $9).
constexpr std::size_t kParameters = 9;

std::vector<std::string> SplitAt(std::string_view line, char separator) {
  std::vector<std::string> parts;
  while (true) {
    const std::size_t at = line.find(separator);
    parts.emplace_back(line.substr(0, at));
    if (at == std::string_view::npos) break;
    line.remove_prefix(at + 1);
  }
  return parts;
}

// The words after a macro's name, split at blanks.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size() && words.size() < kParameters) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// The macro's text with its codes filled in; $T becomes the separator.
std::string FillIn(std::string_view text, std::string_view rest) {
  const std::vector<std::string_view> words = Words(rest);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '$' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char code = draw::UpperAscii(text[++i]);
    if (code >= '1' && code <= '9') {
      const auto index = static_cast<std::size_t>(code - '1');
      if (index < words.size()) out += words[index];
    } else if (code == '*') {
      out += TrimBlanks(rest);
    } else if (code == 'T') {
      out += kCommandSeparator;
    } else if (code == 'G') {
      out += '>';
    } else if (code == 'L') {
      out += '<';
    } else if (code == 'B') {
      out += '|';
    } else if (code == '$') {
      out += '$';
    } else {
      out += '$';
      out += text[i];
    }
  }
  return out;
}

std::size_t Used(const std::vector<std::pair<std::string, std::string>>& macros) {
  std::size_t used = 0;
  for (const auto& [name, text] : macros) used += name.size() + text.size() + 2;
  return used;
}

}  // namespace

bool Macros::Define(std::string_view name, std::string_view text) {
  const std::string key = Upper(name);
  auto found = std::find_if(macros_.begin(), macros_.end(),
                            [&](const auto& macro) { return macro.first == key; });
  if (text.empty()) {
    if (found != macros_.end()) macros_.erase(found);
    return true;
  }
  const std::size_t old_size = found == macros_.end() ? 0 : key.size() + found->second.size() + 2;
  if (Used(macros_) - old_size + key.size() + text.size() + 2 > kCapacity) return false;
  if (found != macros_.end()) {
    found->second = std::string(text);
  } else {
    macros_.emplace_back(key, std::string(text));
  }
  return true;
}

const std::string* Macros::Find(std::string_view name) const {
  for (const auto& [key, text] : macros_) {
    if (SameText(key, name)) return &text;
  }
  return nullptr;
}

std::vector<std::string> Macros::Expand(std::string_view line) const {
  std::size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  const std::string* text = end > 0 ? Find(line.substr(0, end)) : nullptr;
  if (text == nullptr) return SplitAt(line, kCommandSeparator);
  return SplitAt(FillIn(*text, line.substr(end)), kCommandSeparator);
}

}  // namespace vk::dos
