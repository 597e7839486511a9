// The DOS layer's parsers on any bytes: a command line cut into its pipe's
// stages, each with its word, its rest and its redirections, the rest cut
// into words and switches, percent signs expanded, a batch file's lines,
// parameters and labels, the wildcard rules, a typed path cut before its
// last part, the decoding of a text file into rows, FIND's search in them,
// and the user.DOSATTRIB records. Each keeps to what its contract says of
// every input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dos/batch.hpp"
#include "dos/command_table.hpp"
#include "dos/dos_attributes.hpp"
#include "dos/drives.hpp"
#include "dos/line_parser.hpp"
#include "dos/text.hpp"
#include "dos/text_decoder.hpp"
#include "dos/text_search.hpp"
#include "dos/wildcards.hpp"

namespace {

using namespace vk::dos;

constexpr std::size_t kRowWidth = 80;

void Check(bool holds) {
  if (!holds) std::abort();
}

bool IsInternal(std::string_view word) {
  const CommandEntry* entry = FindCommand(word);
  return entry != nullptr && entry->kind == CommandKind::kInternal;
}

// Whether `part` can be read out of `whole` in order, leaving bytes out.
bool IsSubsequence(std::string_view part, std::string_view whole) {
  std::size_t at = 0;
  for (char c : part) {
    at = whole.find(c, at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

// A stage per bar outside quotes; each stage's word and rest are its text
// with the redirections taken out, so they read out of the line in order;
// a word never holds a blank or a slash, and only a lone stage may lack one.
void CheckLine(std::string_view line) {
  const ParsedLine parsed = ParseLine(line, IsInternal);
  if (parsed.error) {
    Check(parsed.stages.empty());
    return;
  }
  std::size_t bars = 0;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '|') ++bars;
  }
  Check(parsed.stages.empty() || parsed.stages.size() == bars + 1);
  std::string joined;
  for (const Stage& stage : parsed.stages) {
    Check(parsed.stages.size() == 1 || !stage.command.empty());
    Check(stage.command.find_first_of(" \t/") == std::string::npos);
    if (stage.input) Check(!stage.input->empty());
    if (stage.output) Check(!stage.output->target.empty());
    joined += stage.command + stage.tail;
  }
  Check(IsSubsequence(joined, line));
}

// Expansion stays within its bound, whatever the values; with nothing set,
// a line without percent signs comes back as it is, at the prompt and in a
// batch file alike.
void CheckExpansion(std::string_view line, std::string_view value) {
  const std::vector<std::string> parameters = {std::string(value), "one", std::string(line)};
  auto variable = [&](std::string_view name) -> std::optional<std::string> {
    if (name.size() % 2 == 0) return std::string(value);
    return std::nullopt;
  };
  Check(ExpandPercents(line, {variable, nullptr}).size() <= kMaxExpandedLine);
  Check(ExpandPercents(line, {variable, &parameters}).size() <= kMaxExpandedLine);
  if (line.find('%') == std::string_view::npos && line.size() <= kMaxExpandedLine) {
    auto none = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    Check(ExpandPercents(line, {none, nullptr}) == line);
    Check(ExpandPercents(line, {none, &parameters}) == line);
  }
}

// A batch file's lines hold no line end and keep to their length; its
// parameters are pieces of the tail, none empty; GOTO lands after a label.
void CheckBatch(std::string_view text, std::string_view label) {
  BatchFile file;
  file.lines = BatchLines(text);
  for (const std::string& line : file.lines) {
    Check(line.find('\n') == std::string::npos);
    Check(line.size() <= kMaxBatchLine);
  }
  Check(file.lines.size() <= text.size());
  for (const std::string& parameter : BatchParameters(text)) {
    Check(!parameter.empty());
    Check(text.find(parameter) != std::string_view::npos);
  }
  if (file.GoTo(label)) {
    Check(file.next >= 1 && file.next <= file.lines.size());
    Check(IsLabelLine(file.lines[file.next - 1]));
  }
}

// Every switch is a slash and its text; every word was typed in the tail, in
// order; names are upper case.
void CheckArguments(std::string_view tail) {
  const Arguments arguments = SplitArguments(tail);
  std::size_t at = 0;
  for (const Word& word : arguments.words) {
    Check(!word.raw.empty());
    const std::size_t found = tail.find(word.raw, at);
    Check(found != std::string_view::npos);
    at = found + word.raw.size();
    Check(word.text.size() <= word.raw.size());
  }
  for (const Switch& item : arguments.switches) {
    Check(!item.text.empty() && item.text[0] == '/');
    Check(tail.find(item.text) != std::string_view::npos);
    Check(item.name == Upper(item.name));
    Check(item.name.size() + item.value.size() < item.text.size());
  }
}

void CheckWildcards(std::string_view pattern, std::string_view name) {
  // "*" takes every long name, "*.*" every name; a name without wildcards
  // matches itself in any case.
  Check(WildcardMatch("*.*", name, IsShortName(name)));
  Check(WildcardMatch("*", name, false));
  if (!HasWildcards(name)) Check(WildcardMatch(name, Upper(name), false));
  (void)WildcardMatch(pattern, name, IsShortName(name));
  const std::string applied = ApplyPattern(pattern, name);
  Check(applied.size() <= pattern.size() + name.size() + 1);
}

void CheckSplitLast(std::string_view typed) {
  std::string_view directory, name;
  Drives::SplitLast(typed, directory, name);
  Check(std::string(directory) + std::string(name) == typed);
  Check(name.find('\\') == std::string_view::npos);
}

// Rows of at most the width; the whole text is handed on, bounded.
void CheckDecoder(std::string_view bytes) {
  std::size_t rows = 0;
  TextDecoder decoder(kRowWidth, [&](std::string_view row) {
    Check(row.size() <= kRowWidth);
    ++rows;
  });
  for (std::size_t at = 0; at < bytes.size(); at += 7) {
    if (!decoder.Feed(bytes.substr(at, 7))) break;
  }
  decoder.Finish();
  Check(rows <= bytes.size() + 1);
}

// FIND's search hands on the rows the decoder gives, with what they hold,
// in pieces of any size; `needle` may be plain or not.
void CheckRowSearch(std::string_view bytes, std::string_view needle, bool any_case) {
  for (const bool every_row : {false, true}) {
    std::vector<std::pair<std::string, bool>> decoded, searched;
    TextDecoder decoder(kRowWidth, [&](std::string_view row) {
      const bool holds = RowHolds(row, needle, any_case);
      if (every_row || holds) decoded.emplace_back(row, holds);
    });
    decoder.Feed(bytes);
    decoder.Finish();
    RowSearch search(kRowWidth, std::string(needle), any_case, every_row,
                     [&](std::string_view row, bool holds) { searched.emplace_back(row, holds); });
    for (std::size_t at = 0; at < bytes.size(); at += 13) {
      if (!search.Feed(bytes.substr(at, 13))) break;
    }
    search.Finish();
    Check(searched == decoded);
  }
}

// A record read back after it is written keeps the attributes put in it.
void CheckDosAttrib(std::string_view value, std::uint8_t bits) {
  (void)ParseDosAttrib(value);
  const std::uint32_t wanted = bits & 0x37u;
  const auto read = ParseDosAttrib(EncodeDosAttrib(wanted, value));
  Check(read.has_value());
  Check((read->attributes & 0x37u) == wanted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A line, and after a NUL a second text for the checks that take two.
  const std::size_t nul = bytes.find('\0');
  const std::string_view line = bytes.substr(0, nul);
  const std::string_view other = nul == std::string_view::npos ? "" : bytes.substr(nul + 1);
  CheckLine(line);
  CheckExpansion(line, other);
  CheckBatch(bytes, other);
  CheckArguments(line);
  CheckWildcards(line, other);
  CheckWildcards(other, line);
  CheckSplitLast(line);
  CheckDecoder(bytes);
  CheckRowSearch(bytes, other.substr(0, 6), size > 0 && (data[0] & 1) != 0);
  CheckRowSearch(bytes, "ab", false);
  CheckDosAttrib(other, size > 0 ? data[0] : 0);
  return 0;
}
