#pragma once

// The one table of commands: each name (upper case) with its handler, the
// canonical name an alias stands for (CHDIR for CD), whether COMMAND.COM
// itself carries it, and its /? help text.

#include <span>
#include <string_view>

namespace vk::dos {

struct Invocation;
using CommandHandler = void (*)(Invocation&);

enum class CommandKind {
  kInternal,  // carried by the interpreter: may be joined to its argument ("cd\dos")
  kExternal,  // a program of DOS: also found with .COM or .EXE, or with a path
};

struct CommandEntry {
  std::string_view name;
  std::string_view alias_of;  // not empty: this name stands for that entry
  CommandKind kind = CommandKind::kExternal;
  CommandHandler run = nullptr;
  std::string_view help;  // shown, a page at a time, for /?; empty: the handler sees /?
};

// The entry of `name` in any case, an alias giving the entry it stands for;
// nullptr when the table has none.
const CommandEntry* FindCommand(std::string_view name);
std::span<const CommandEntry> Commands();

}  // namespace vk::dos
