#include "platform/terminal/terminfo.hpp"

// unibilium.h declares no C linkage of its own.
extern "C" {
#include <unibilium.h>
}

#include <array>
#include <memory>

namespace vk {

namespace {

struct TermDeleter {
  void operator()(unibi_term* term) const { unibi_destroy(term); }
};

void ReadStandard(const unibi_term* term, Terminfo& info) {
  for (int i = unibi_boolean_begin_ + 1; i < unibi_boolean_end_; ++i) {
    const auto cap = static_cast<unibi_boolean>(i);
    if (unibi_get_bool(term, cap) > 0) info.flags[unibi_short_name_bool(cap)] = true;
  }
  for (int i = unibi_numeric_begin_ + 1; i < unibi_numeric_end_; ++i) {
    const auto cap = static_cast<unibi_numeric>(i);
    if (const int value = unibi_get_num(term, cap); value >= 0)
      info.numbers[unibi_short_name_num(cap)] = value;
  }
  for (int i = unibi_string_begin_ + 1; i < unibi_string_end_; ++i) {
    const auto cap = static_cast<unibi_string>(i);
    if (const char* value = unibi_get_str(term, cap); value != nullptr)
      info.strings[unibi_short_name_str(cap)] = value;
  }
}

void ReadExtended(const unibi_term* term, Terminfo& info) {
  for (std::size_t i = 0; i < unibi_count_ext_bool(term); ++i) {
    const char* name = unibi_get_ext_bool_name(term, i);
    if (name != nullptr && unibi_get_ext_bool(term, i) > 0) info.flags[name] = true;
  }
  for (std::size_t i = 0; i < unibi_count_ext_num(term); ++i) {
    const char* name = unibi_get_ext_num_name(term, i);
    if (const int value = unibi_get_ext_num(term, i); name != nullptr && value >= 0)
      info.numbers[name] = value;
  }
  for (std::size_t i = 0; i < unibi_count_ext_str(term); ++i) {
    const char* name = unibi_get_ext_str_name(term, i);
    const char* value = unibi_get_ext_str(term, i);
    if (name != nullptr && value != nullptr) info.strings[name] = value;
  }
}

}  // namespace

Terminfo Terminfo::Load(std::string_view term) {
  Terminfo info;
  if (term.empty()) return info;
  const std::unique_ptr<unibi_term, TermDeleter> entry(unibi_from_term(std::string(term).c_str()));
  if (!entry) return info;
  ReadStandard(entry.get(), info);
  ReadExtended(entry.get(), info);
  return info;
}

std::optional<std::string_view> Terminfo::String(std::string_view name) const {
  const auto found = strings.find(name);
  if (found == strings.end()) return std::nullopt;
  return found->second;
}

std::optional<int> Terminfo::Number(std::string_view name) const {
  const auto found = numbers.find(name);
  if (found == numbers.end()) return std::nullopt;
  return found->second;
}

bool Terminfo::Flag(std::string_view name) const {
  return flags.contains(name);
}

std::optional<std::string> Terminfo::Format(std::string_view name, int p1, int p2) const {
  const auto found = strings.find(name);
  if (found == strings.end()) return std::nullopt;
  std::array<unibi_var_t, 9> parameters{};
  parameters[0] = unibi_var_from_num(p1);
  parameters[1] = unibi_var_from_num(p2);
  // unibi_run returns the length the result needs; a longer one is asked for again.
  std::string out(64, '\0');
  std::size_t needed = unibi_run(found->second.c_str(), parameters.data(), out.data(), out.size());
  if (needed > out.size()) {
    out.assign(needed, '\0');
    needed = unibi_run(found->second.c_str(), parameters.data(), out.data(), out.size());
  }
  out.resize(std::min(needed, out.size()));
  return out;
}

}  // namespace vk
