// SETVER: the table of DOS versions reported to programs, shown, changed and
// cut down; the changes last for the run.

#include <algorithm>
#include <array>
#include <cstdio>

#include "dos/file_specs.hpp"
#include "dos/session.hpp"
#include "dos/text_format.hpp"
#include "dos/utility_commands.hpp"
#include "dos/utility_kit.hpp"

namespace vk::dos {

namespace {

constexpr std::size_t kNameColumn = 14;

struct ShippedEntry {
  std::string_view name;
  int major;
  int minor;
};

// The table DOS ships with: programs that ask for an older version.
constexpr std::array<ShippedEntry, 33> kShipped{{
    {"KERNEL.EXE", 5, 0},   {"NETX.COM", 5, 0},     {"NETX.EXE", 5, 0},     {"NET5.COM", 5, 0},
    {"BNETX.COM", 5, 0},    {"BNETX.EXE", 5, 0},    {"EMSNETX.EXE", 5, 0},  {"EMSNET5.EXE", 5, 0},
    {"XMSNETX.EXE", 5, 0},  {"XMSNET5.EXE", 5, 0},  {"DOSOUTLN.EXE", 5, 0}, {"REDIR50.EXE", 5, 0},
    {"REDIR5.EXE", 5, 0},   {"REDIRALL.EXE", 5, 0}, {"REDIRNP4.EXE", 5, 0}, {"EDLIN.EXE", 5, 0},
    {"BACKUP.EXE", 5, 0},   {"ASSIGN.COM", 5, 0},   {"EXE2BIN.EXE", 5, 0},  {"JOIN.EXE", 5, 0},
    {"RECOVER.EXE", 5, 0},  {"GRAFTABL.COM", 5, 0}, {"LMSETUP.EXE", 5, 0},  {"STACKER.COM", 5, 0},
    {"NCACHE.EXE", 5, 0},   {"NCACHE2.EXE", 5, 0},  {"IBMCACHE.SYS", 5, 0}, {"XTRADRV.SYS", 5, 0},
    {"WINWORD.EXE", 4, 10}, {"EXCEL.EXE", 4, 10},   {"LL3.EXE", 4, 1},      {"REDIR4.EXE", 4, 0},
    {"REDIR40.EXE", 4, 0},
}};

std::vector<SetverEntry>& Table(Session& session) {
  auto& table = session.utilities.version_table;
  if (!table) {
    table.emplace();
    for (const ShippedEntry& entry : kShipped)
      table->push_back({std::string(entry.name), entry.major, entry.minor});
  }
  return *table;
}

std::string VersionText(int major, int minor) {
  char text[8];
  std::snprintf(text, sizeof text, "%d.%02d", major, minor);
  return text;
}

// "5.00", "4.1", "6": major 2 to 9 and minor 0 to 99, from 2.11 on.
bool ParseVersion(std::string_view text, int& major, int& minor) {
  if (text.empty() || text.size() > 4 || text[0] < '2' || text[0] > '9') return false;
  major = text[0] - '0';
  minor = 0;
  if (text.size() > 1) {
    if (text[1] != '.' || text.size() == 2) return false;
    const std::string_view digits = text.substr(2);
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      minor = minor * 10 + (c - '0');
    }
    if (digits.size() == 1) minor *= 10;  // 4.1 is 4.10
  }
  return major * 100 + minor >= 211;
}

// Whether a word is SETVER's path (a drive or a directory) rather than a
// program's name.
bool IsPath(std::string_view word) {
  return word.find_first_of(":\\") != std::string_view::npos;
}

void ShowTable(Invocation& invocation, const std::vector<SetverEntry>& table) {
  if (table.empty()) Say(invocation, UtilMsg::kSetverEmpty);
  for (const SetverEntry& entry : table)
    invocation.out.Line(LeftAligned(entry.name, kNameColumn) +
                        VersionText(entry.major, entry.minor));
}

// The program `name` out of the table; false (said) when it is not there.
bool DeleteEntry(Invocation& invocation, std::vector<SetverEntry>& table, const std::string& name) {
  const auto found = std::ranges::find(table, name, &SetverEntry::name);
  if (found == table.end()) {
    Say(invocation, UtilMsg::kSetverNotFound);
    return false;
  }
  table.erase(found);
  return true;
}

// The program `name` set to the version typed, added when new; false
// (said) when the version is missing or wrong.
bool SetEntry(Invocation& invocation, std::vector<SetverEntry>& table, const std::string& name,
              const std::vector<std::string>& words) {
  int major = 0, minor = 0;
  if (words.size() < 2 || !ParseVersion(words[1], major, minor)) {
    Say(invocation, UtilMsg::kSetverBadVersion);
    return false;
  }
  const auto found = std::ranges::find(table, name, &SetverEntry::name);
  if (found != table.end()) {
    found->major = major;
    found->minor = minor;
  } else {
    table.push_back({name, major, minor});
  }
  return true;
}

}  // namespace

void RunSetver(Invocation& invocation) {
  if (!invocation.OnlySwitches({"DELETE", "D", "QUIET", "Q"})) return;
  std::vector<std::string> words;
  for (const Word& word : invocation.args.words) words.push_back(word.text);
  if (!words.empty() && IsPath(words.front())) {
    const std::string& path = words.front();
    if (path.size() >= 2 && path[1] == ':' && !invocation.session.drives.Has(path[0])) {
      invocation.Say(Msg::kInvalidDrive);
      return;
    }
    words.erase(words.begin());  // the table is kept here, not in a file there
  }
  const bool remove = invocation.HasSwitch("DELETE") || invocation.HasSwitch("D");
  const bool quiet = invocation.HasSwitch("QUIET") || invocation.HasSwitch("Q");
  std::vector<SetverEntry>& table = Table(invocation.session);
  if (words.empty() && !remove) return ShowTable(invocation, table);
  if (words.empty()) {
    invocation.Say(Msg::kRequiredParameterMissing);
    return;
  }
  if (words.size() > (remove ? 1U : 2U)) {
    invocation.Say(Msg::kTooManyParameters);
    return;
  }
  const std::string name = Upper(words.front());
  if (!IsValidNewName(name) || IsPath(name)) {
    Say(invocation, UtilMsg::kSetverBadName);
    return;
  }
  const bool changed =
      remove ? DeleteEntry(invocation, table, name) : SetEntry(invocation, table, name, words);
  if (!changed || quiet) return;
  Say(invocation, UtilMsg::kSetverUpdated);
  Say(invocation, UtilMsg::kSetverRunOnly);
}

}  // namespace vk::dos
