// SORT: the lines of its input in order, capital and small letters alike.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/commands.hpp"
#include "dos/invocation.hpp"
#include "dos/session.hpp"
#include "dos/stage_streams.hpp"

namespace vk::dos {

namespace {

// SORT holds its input in memory; past this it sorts nothing.
constexpr std::size_t kMaxSortBytes = std::size_t{256} * 1024 * 1024;
constexpr std::size_t kLongestLine = std::size_t{64} * 1024;
static_assert(kMaxSortBytes <= UINT32_MAX, "a line's place is kept in 32 bits");

struct Lines {
  std::string bytes;  // every line, one after another
  struct Span {       // eight bytes a line: both fit, as the input is at most kMaxSortBytes
    std::uint32_t at, size;
  };
  std::vector<Span> spans;
  bool too_big = false;

  std::string_view At(const Span& span) const {
    return std::string_view(bytes).substr(span.at, span.size);
  }
};

// Whether `a` sorts before `b`, both from column `column` (0 the first),
// letters in any case; a shorter line before a longer one it begins.
bool Before(std::string_view a, std::string_view b, std::size_t column) {
  a.remove_prefix(std::min(column, a.size()));
  b.remove_prefix(std::min(column, b.size()));
  return CompareText(a, b) < 0;
}

// The column /+n names (1 the first); nullopt when it is not a number of 1
// or more.
std::optional<std::size_t> Column(std::string_view name) {
  std::size_t column = 0;
  const auto [end, failed] = std::from_chars(name.data(), name.data() + name.size(), column);
  if (failed != std::errc() || end != name.data() + name.size() || column == 0) return std::nullopt;
  return column - 1;
}

}  // namespace

void RunSort(Invocation& invocation) {
  bool reverse = false;
  std::size_t column = 0;
  for (const Switch& item : invocation.args.switches) {
    const std::optional<std::size_t> from =
        item.name.starts_with('+') ? Column(std::string_view(item.name).substr(1)) : std::nullopt;
    if (item.name == "R") {
      reverse = true;
    } else if (from) {
      column = *from;
    } else {
      invocation.Say(Msg::kInvalidSwitch, {Upper(item.text)});
      return;
    }
  }
  if (!invocation.WordCount(0, 1)) return;
  std::unique_ptr<HostFile> named;
  HostFile* input = invocation.out.Input();
  if (!invocation.args.words.empty()) {
    named = OpenRedirectedInput(invocation.session.drives, invocation.host,
                                invocation.args.words.front().text, invocation.out);
    if (!named) return;
    input = named.get();
  }
  if (input == nullptr) return;  // nothing to read: nothing to wait for
  Lines lines;
  const bool read = ForEachLine(*input, kLongestLine, [&](std::string_view line) {
    invocation.out.CheckBreak();
    if (lines.too_big || lines.bytes.size() + line.size() > kMaxSortBytes) {
      lines.too_big = true;
      return;
    }
    lines.spans.push_back(
        {static_cast<std::uint32_t>(lines.bytes.size()), static_cast<std::uint32_t>(line.size())});
    lines.bytes += line;
  });
  if (!read) {
    invocation.Say(Msg::kReadFault, {"SORT"});
    return;
  }
  if (lines.too_big) {
    invocation.Say(Msg::kInsufficientMemory);
    return;
  }
  std::stable_sort(lines.spans.begin(), lines.spans.end(),
                   [&](const Lines::Span& a, const Lines::Span& b) {
                     return reverse ? Before(lines.At(b), lines.At(a), column)
                                    : Before(lines.At(a), lines.At(b), column);
                   });
  for (const Lines::Span& span : lines.spans) invocation.out.RawLine(lines.At(span));
}

}  // namespace vk::dos
