#pragma once

// Cutting a DOS command line as COMMAND.COM does: the command word (joined
// forms such as "Cd\DOS" and "cd.." included), the rest of the line, one pipe
// into MORE, and the words and switches of the rest.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/messages.hpp"

namespace vk::dos {

struct LineParts {
  std::string command;         // the command word as typed; empty for a blank line
  std::string tail;            // everything after the word, as typed
  bool into_more = false;      // the line ended in "| MORE"
  std::optional<Msg> refused;  // a pipe or a redirection this host does not do
};

// `is_internal` tells whether a word names a command of the table; it decides
// where a joined form such as "cd\dos" is cut.
LineParts SplitLine(std::string_view line,
                    const std::function<bool(std::string_view)>& is_internal);

struct Switch {
  std::string name;   // upper case, up to a colon: "O" for "/o:n", "?" for "/?"
  std::string value;  // after the colon, as typed
  std::string text;   // as typed, slash included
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

// Upper case of the ASCII letters; other bytes unchanged.
std::string Upper(std::string_view text);
bool SameText(std::string_view a, std::string_view b);  // ASCII letters in any case
std::string_view TrimBlanks(std::string_view text);

}  // namespace vk::dos
