#pragma once

// A DOS command line parsed once, before anything runs, into the record the
// shell carries out: a leading '@', the pipe's stages, and for each stage its
// command word (joined forms such as "Cd\DOS" and "cd.." cut as COMMAND.COM
// cuts them), the rest of its text, that rest's words and switches, and its
// redirections.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/messages.hpp"

namespace vk::dos {

struct Switch {
  std::string name;              // upper case, up to a colon: "O" for "/o:n", "?" for "/?"
  std::string value;             // after the colon, as typed
  std::string text;              // as typed, slash included
  std::size_t words_before = 0;  // how many of the tail's words come before it
};

struct Word {
  std::string text;  // quotes removed
  std::string raw;   // as typed, quotes kept
  bool quoted = false;
};

struct Arguments {
  std::vector<Word> words;
  std::vector<Switch> switches;
};

// Words end at blanks, tabs, commas, semicolons and equals signs; a switch
// begins at a slash and ends at the next delimiter or slash ("/P/W" is two).
// Double quotes keep blanks inside one word.
Arguments SplitArguments(std::string_view tail);

struct Redirection {
  std::string target;   // the file or device named, quotes removed
  bool append = false;  // ">>": written on at its end
};

struct Stage {
  std::string command;                // the command word as typed; empty for a blank stage
  std::string tail;                   // everything after the word, as typed, redirections taken out
  Arguments args;                     // the tail's words and switches
  std::optional<std::string> input;   // "<": what the stage reads
  std::optional<Redirection> output;  // ">" or ">>": where it writes
};

struct ParsedLine {
  bool quiet = false;         // began with '@': not echoed in a batch file
  std::vector<Stage> stages;  // in pipe order; none for a blank line
  std::optional<Msg> error;   // a pipe or redirection without its name; nothing runs
};

// What the percent signs of a line refer to: the environment's variables,
// and in a batch file its arguments (%0 its name, %1 to %9 what follows).
struct PercentContext {
  std::function<std::optional<std::string>(std::string_view name)> variable;
  const std::vector<std::string>* arguments = nullptr;  // null: not in a batch file
};

// The longest line expansion makes; what would go past it is cut off, as
// COMMAND.COM cuts a batch line that grows past its buffer.
inline constexpr std::size_t kMaxExpandedLine = 4096;

// Replaces "%%" with "%", "%NAME%" with the variable's value (names in any
// case), and in a batch file "%0" to "%9" with its arguments. A variable
// that is not set is empty in a batch file and stays as typed at the prompt
// (so that "FOR %f IN (...) DO ... %f" typed there keeps its %f); a lone
// percent sign stays as it is.
std::string ExpandPercents(std::string_view line, const PercentContext& context);

// `is_internal` tells whether a word names a command of the table; it decides
// where a joined form such as "cd\dos" is cut.
using InternalTest = std::function<bool(std::string_view)>;

// Cuts a line at the bars outside double quotes into stages, and takes each
// stage's redirections out of it: ">", ">>" and "<" anywhere in the stage,
// with or without blanks before the name, the last of each kind counting.
ParsedLine ParseLine(std::string_view line, const InternalTest& is_internal);

// One command's text with nothing to take out (the command an IF or FOR
// carries): its word, its rest and the rest's arguments.
Stage CutCommand(std::string_view text, const InternalTest& is_internal);

}  // namespace vk::dos
