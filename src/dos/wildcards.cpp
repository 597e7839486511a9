#include "dos/wildcards.hpp"

#include <vector>

#include "console/draw.hpp"

namespace vk::dos {

namespace {

// One part of an 8.3 name in FCB form: `width` characters, * spread as ?.
std::string FcbPart(std::string_view part, std::size_t width) {
  std::string out;
  for (char c : part) {
    if (out.size() == width) break;
    if (c == '*') {
      out.append(width - out.size(), '?');
      break;
    }
    out += draw::UpperAscii(c);
  }
  out.append(width - out.size(), ' ');
  return out;
}

// Splits at the first dot; "." and ".." are names without an extension.
void SplitShort(std::string_view name, std::string_view& base, std::string_view& ext) {
  const std::size_t dot = (name == "." || name == "..") ? std::string_view::npos : name.find('.');
  base = name.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

bool FcbMatch(std::string_view pattern, std::string_view name) {
  std::string_view pattern_base, pattern_ext, name_base, name_ext;
  SplitShort(pattern, pattern_base, pattern_ext);
  SplitShort(name, name_base, name_ext);
  const std::string want = FcbPart(pattern_base, 8) + FcbPart(pattern_ext, 3);
  const std::string have = FcbPart(name_base, 8) + FcbPart(name_ext, 3);
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i] != '?' && want[i] != have[i]) return false;
  }
  return true;
}

// * any run, ? any one character, letters in any case. Iterative with one
// backtracking point, so any pattern costs at most |pattern| * |name| steps.
bool Glob(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {  // before the literal test: a name may hold *
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || draw::UpperAscii(pattern[p]) == draw::UpperAscii(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string ApplyPart(std::string_view pattern, std::string_view source) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '*') {
      if (i < source.size()) out += source.substr(i);
      break;
    }
    if (pattern[i] == '?') {
      if (i < source.size()) out += source[i];
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

bool TakesEveryShortName(std::string_view pattern) {
  std::string_view base, ext;
  SplitShort(pattern, base, ext);
  const std::string form = FcbPart(base, 8) + FcbPart(ext, 3);
  return form.find_first_not_of('?') == std::string::npos;
}

bool HasWildcards(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

bool WildcardMatch(std::string_view pattern, std::string_view name, bool name_is_short) {
  if (pattern == "*.*") return true;  // every name, short or long, with or without a dot
  if (name_is_short && pattern.find('.') == pattern.rfind('.')) return FcbMatch(pattern, name);
  if (Glob(pattern, name)) return true;
  const bool dotless = name.find('.') == std::string_view::npos;
  if (dotless && pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
    return Glob(pattern.substr(0, pattern.size() - 2), name);
  if (dotless && !pattern.empty() && pattern.back() == '.')
    return Glob(pattern.substr(0, pattern.size() - 1), name);
  return false;
}

std::string ApplyPattern(std::string_view pattern, std::string_view source) {
  const std::size_t pattern_dot = pattern.rfind('.');
  if (pattern_dot == std::string_view::npos) return ApplyPart(pattern, source);
  const std::size_t source_dot = source.rfind('.');
  const std::string_view source_base = source.substr(0, source_dot);
  const std::string_view source_ext =
      source_dot == std::string_view::npos ? std::string_view() : source.substr(source_dot + 1);
  std::string base = ApplyPart(pattern.substr(0, pattern_dot), source_base);
  std::string ext = ApplyPart(pattern.substr(pattern_dot + 1), source_ext);
  return ext.empty() ? base : base + "." + ext;
}

}  // namespace vk::dos
