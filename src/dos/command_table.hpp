#pragma once

// The one table of commands: each name (upper case) with the other name it
// answers to (CHDIR for CD), whether COMMAND.COM itself carries it, its
// handler, and its /? page.

#include <span>
#include <string_view>

namespace vk::dos {

struct Invocation;
using CommandHandler = void (*)(Invocation&);

enum class CommandKind {
  kInternal,  // carried by the interpreter: may be joined to its argument ("cd\dos")
  kExternal,  // a program of DOS: also found with .COM or .EXE, or with a path
};

// A command's /? page: its purpose, a blank line, its forms, and what its
// switches do. A row of the table without one does not compile: there is no
// empty page and no default.
class HelpPage {
 public:
  consteval HelpPage(std::string_view text)  // NOLINT: the table reads as text
      : text_(text) {
    // A throw is not a constant expression: the build stops here.
    if (text.find("\n\n") == std::string_view::npos || text.starts_with('\n'))
      throw "a help page begins with what the command does, then a blank line";
  }
  std::string_view Text() const { return text_; }

 private:
  std::string_view text_;
};

struct CommandEntry {
  std::string_view name;
  std::string_view alias;  // another name of the same command ("CHDIR" for CD), or empty
  CommandKind kind;
  CommandHandler run;
  HelpPage help;  // shown, a page at a time, for /?
};

// The entry of `name` (or of its alias) in any case; nullptr when the table
// has none.
const CommandEntry* FindCommand(std::string_view name);
std::span<const CommandEntry> Commands();
// Whether `word` names a command the interpreter itself carries.
bool IsInternalCommand(std::string_view word);
// A CONFIG.SYS statement (FILES, DEVICE...): typed as a command, DOS does
// not know it.
bool IsConfigStatement(std::string_view name);

}  // namespace vk::dos
