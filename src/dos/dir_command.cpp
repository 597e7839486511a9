// DIR: the two-part listing of DOS 7 (8.3 alias, size, date and time, and the
// host's own name), wide and bare forms, sorting, attribute filters and the
// walk through subdirectories.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "dos/clock_text.hpp"
#include "dos/commands.hpp"
#include "dos/dos_host.hpp"
#include "dos/file_specs.hpp"
#include "dos/invocation.hpp"
#include "dos/session.hpp"
#include "dos/text.hpp"
#include "dos/text_format.hpp"
#include "dos/wildcards.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxDepth = 128;  // directories below the one listed
constexpr std::size_t kWideColumn = 16;
constexpr std::size_t kWideColumns = 5;

struct SortKey {
  char field;  // N, S, E, D, G
  bool reversed;
};

struct AttributeTest {
  std::uint8_t bit;
  bool wanted;
};

struct DirOptions {
  bool pause = false, wide = false, bare = false, lower = false, subdirectories = false;
  bool all_attributes = false;    // /A alone: hidden and system entries too
  bool attribute_switch = false;  // /A in any form
  std::vector<AttributeTest> attributes;
  std::vector<SortKey> order;
  bool sorted = false;
};

struct Totals {
  std::uint64_t files = 0, bytes = 0, directories = 0;
};

// "/ON", "/O:-S", "/A:D", "/AH": the letters after the switch letter.
std::string SwitchLetters(const Switch& item) {
  return Upper(item.value.empty() ? item.name.substr(1) : item.value);
}

bool ParseOrder(std::string_view letters, std::vector<SortKey>& order) {
  bool reversed = false;
  for (char c : letters) {
    if (c == '-') {
      reversed = true;
    } else if (std::string_view("NSEDG").find(c) != std::string_view::npos) {
      order.push_back({c, reversed});
      reversed = false;
    } else {
      return false;
    }
  }
  return true;
}

bool ParseAttributes(std::string_view letters, std::vector<AttributeTest>& tests) {
  bool wanted = true;
  for (char c : letters) {
    if (c == '-') {
      wanted = false;
      continue;
    }
    const std::uint8_t bit = attr::OfLetter(c);
    if (bit == 0) return false;
    tests.push_back({bit, wanted});
    wanted = true;
  }
  return true;
}

bool ParseOptions(Invocation& invocation, DirOptions& options) {
  for (const Switch& item : invocation.args.switches) {
    const std::string& name = item.name;
    bool known = true;
    if (name == "P" || name == "-P")
      options.pause = name == "P";
    else if (name == "W" || name == "-W")
      options.wide = name == "W";
    else if (name == "B" || name == "-B")
      options.bare = name == "B";
    else if (name == "L" || name == "-L")
      options.lower = name == "L";
    else if (name == "S" || name == "-S")
      options.subdirectories = name == "S";
    else if (name.starts_with("O")) {
      options.order.clear();
      options.sorted = true;
      const std::string letters = SwitchLetters(item);
      known = ParseOrder(letters.empty() ? "GN" : letters, options.order);
    } else if (name.starts_with("A")) {
      options.attributes.clear();
      const std::string letters = SwitchLetters(item);
      options.all_attributes = letters.empty();
      options.attribute_switch = true;
      known = ParseAttributes(letters, options.attributes);
    } else {
      known = false;
    }
    if (!known) {
      invocation.Say(Msg::kInvalidSwitch, {Upper(item.text)});
      return false;
    }
  }
  return true;
}

bool Passes(const DirOptions& options, const DirEntry& entry) {
  if (options.attributes.empty()) {
    return options.all_attributes || !entry.IsHiddenOrSystem();
  }
  return std::all_of(options.attributes.begin(), options.attributes.end(),
                     [&](const AttributeTest& test) {
                       return ((entry.Attributes() & test.bit) != 0) == test.wanted;
                     });
}

std::string_view Extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
}

// Names compared as their upper-case forms are (CompareText), a byte at a
// time, so that no key is kept per entry: a listing of a million entries
// holds nothing more for its order than a pointer each.
int Compare(char field, const DirEntry& a, const DirEntry& b) {
  switch (field) {
    case 'N':
      return CompareText(a.name, b.name);
    case 'E':
      return CompareText(Extension(a.name), Extension(b.name));
    case 'S':
      return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
    case 'D':
      return a.modified < b.modified ? -1 : a.modified > b.modified;
    case 'G':
      return static_cast<int>(b.IsDirectory()) - static_cast<int>(a.IsDirectory());
    default:
      return 0;
  }
}

bool SortsByDetails(const DirOptions& options) {
  return std::any_of(options.order.begin(), options.order.end(),
                     [](const SortKey& key) { return key.field == 'S' || key.field == 'D'; });
}

bool TestsReadOnly(const DirOptions& options) {
  return std::any_of(options.attributes.begin(), options.attributes.end(),
                     [](const AttributeTest& test) { return test.bit == attr::kReadOnly; });
}

// Sorts by the keys given, then by name, then by the host's own spelling, so
// the order is the same at every listing. Without /O the entries are in the
// one order of unsorted listings (ListedBefore).
void Sort(const DirOptions& options, std::vector<DirEntry*>& entries) {
  auto dots = std::stable_partition(entries.begin(), entries.end(), [](const DirEntry* entry) {
    return entry->name == "." || entry->name == "..";
  });
  // Read in host-name order, a directory of names in one case is in this
  // order already: one look along it then costs less than a sort.
  if (!options.sorted) {
    const auto listed = [](const DirEntry* a, const DirEntry* b) { return ListedBefore(*a, *b); };
    if (!std::is_sorted(dots, entries.end(), listed)) std::sort(dots, entries.end(), listed);
    return;
  }
  const bool reversed = !options.order.empty() && options.order.front().reversed;
  const auto before = [&](const DirEntry* a, const DirEntry* b) {
    for (const SortKey& key : options.order) {
      const int order = Compare(key.field, *a, *b);
      if (order != 0) return key.reversed ? order > 0 : order < 0;
    }
    const int by_name = Compare('N', *a, *b);
    if (by_name != 0) return reversed ? by_name > 0 : by_name < 0;
    return reversed ? a->host_name > b->host_name : a->host_name < b->host_name;
  };
  if (!std::is_sorted(dots, entries.end(), before)) std::stable_sort(dots, entries.end(), before);
}

// /L: `text` from `from` on in small letters.
void LowerFrom(std::string& text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i)
    text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
}

std::string Lowered(std::string text, bool lower) {
  if (lower) LowerFrom(text, 0);
  return text;
}

// "03-07-96 10:00a"; the digits put in one by one, as a listing of a
// million entries makes a million of these.
std::string DateTimeColumns(DosHost& host, fs::file_time_type modified) {
  const LocalTime time = FileLocalTime(host, modified);
  const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
  const int fields[] = {time.month % 100, time.day % 100, time.year % 100, hour, time.minute % 60};
  if (std::any_of(std::begin(fields), std::end(fields), [](int field) { return field < 0; })) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d %2d:%02d%c", fields[0], fields[1], fields[2],
                  fields[3], fields[4], time.hour < 12 ? 'a' : 'p');
    return text;
  }
  std::string text;
  const auto two = [&text](int value, char lead) {
    text += value >= 10 ? static_cast<char>('0' + value / 10) : lead;
    text += static_cast<char>('0' + value % 10);
  };
  two(fields[0], '0');
  text += '-';
  two(fields[1], '0');
  text += '-';
  two(fields[2], '0');
  text += ' ';
  two(fields[3], ' ');
  text += ':';
  two(fields[4], '0');
  text += time.hour < 12 ? 'a' : 'p';
  return text;
}

// NAME     EXT  size or <DIR>  date  time  host name
std::string EntryLine(DosHost& host, const DirEntry& entry, bool lower) {
  const std::string alias = Lowered(entry.alias, lower);
  const bool dots = entry.name == "." || entry.name == "..";
  const std::size_t dot = dots ? std::string::npos : alias.find('.');
  std::string line = LeftAligned(alias.substr(0, dot), 8) + " " +
                     LeftAligned(dot == std::string::npos ? "" : alias.substr(dot + 1), 3);
  // A size too wide for its column widens it, as DOS 7 does: a blank always
  // stands between it and the extension.
  line += entry.IsDirectory() ? std::string("   <DIR>      ")
                              : " " + RightAligned(Thousands(entry.size), 13);
  line += "  " + DateTimeColumns(host, entry.modified) + " " + entry.name;
  return line;
}

std::string WideName(const DirEntry& entry, bool lower) {
  const std::string alias = Lowered(entry.alias, lower);
  return entry.IsDirectory() ? "[" + alias + "]" : alias;
}

std::string FilesLine(std::uint64_t files, std::uint64_t bytes) {
  return RightAligned(Thousands(files), 10) + " file(s) " + RightAligned(Thousands(bytes), 14) +
         " bytes";
}

// Where a directory listed lies: held open (nullptr when it could not be
// opened), and the directory it was entered from with its name there.
struct Place {
  DosPath directory;
  DirectoryRef handle;
  DirectoryRef parent;
  std::string name;
};

// "." and ".." of a directory below the root: their size and time looked at
// through the directory itself, or through its parent when it could not be
// opened. A bare listing never shows them, so it looks at nothing for them.
std::vector<DirEntry> DotEntries(const Place& place, bool bare) {
  std::vector<DirEntry> dots;
  if (place.directory.parts.empty()) return dots;
  for (const char* name : {".", ".."}) {
    DirEntry entry;
    if (place.handle != nullptr) {
      entry.host_name = name;
      entry.is_short = true;
      if (!bare) {
        entry.from = place.handle;
        LoadDetails(entry);
      }
      entry.details = true;
    } else if (place.parent != nullptr) {
      entry = EntryFor(place.parent, name == std::string_view(".") ? place.name : ".");
    }
    entry.host_name = entry.name = entry.alias = name;
    entry.bits = attr::kDirectory;  // nothing kept beside them is asked for
    entry.kept_known = true;
    dots.push_back(std::move(entry));
  }
  return dots;
}

// The entries the pattern names, in the order they are listed. Whether each
// passes the attribute tests is asked as it comes to be listed (NextShown),
// so a first page looks up the attributes of the entries on it only.
std::vector<DirEntry*> Candidates(const DirOptions& options, std::vector<DirEntry>& dots,
                                  std::vector<DirEntry>& entries, std::string_view pattern) {
  std::vector<DirEntry*> listed;
  for (std::vector<DirEntry>* list : {&dots, &entries}) {
    for (DirEntry& entry : *list) {
      if (EntryMatches(pattern, entry)) listed.push_back(&entry);
    }
  }
  if (SortsByDetails(options)) {
    for (DirEntry* entry : listed) LoadDetails(*entry);
  }
  Sort(options, listed);
  return listed;
}

// The first of `listed` from `from` on that passes the attribute tests;
// listed.size() when none does.
std::size_t NextShown(const DirOptions& options, const std::vector<DirEntry*>& listed,
                      std::size_t from) {
  const bool read_only_test = TestsReadOnly(options);
  for (; from < listed.size(); ++from) {
    if (read_only_test) LoadDetails(*listed[from]);
    if (Passes(options, *listed[from])) break;
  }
  return from;
}

class Lister {
 public:
  Lister(Invocation& invocation, const DirOptions& options)
      : invocation_(invocation), options_(options), drives_(invocation.session.drives) {}

  void Run(FileSpec& spec);

 private:
  void Header(char letter);
  // A row of the wide form being filled.
  struct WideRow {
    std::string text;
    std::size_t count = 0;
  };
  // Lists the matches of one directory; false when it had none.
  bool ListDirectory(const Place& place, std::vector<DirEntry>& entries, std::string_view pattern);
  // The line (or the wide row's part) of one entry.
  void Show(const DirEntry& entry, const DosPath& directory, const std::string& where,
            WideRow& wide);
  void Walk(FileSpec& spec);
  void FreeLine(const DosPath& directory, std::uint64_t directories);

  Invocation& invocation_;
  const DirOptions& options_;
  const Drives& drives_;
  Totals totals_;
  std::string bare_line_;  // the line of a bare listing being made
};

void Lister::Header(char letter) {
  if (!options_.bare) invocation_.SayVolume(letter);
}

// The free space of the file system the listed directory lies on, which
// need not be its drive's (a smaller one mounted below it).
void Lister::FreeLine(const DosPath& directory, std::uint64_t directories) {
  std::string line = RightAligned(Thousands(directories), 10) + " dir(s)";
  if (const auto free = invocation_.host.FreeBytes(drives_.HostPath(directory)))
    line += " " + RightAligned(Thousands(*free), 14) + " bytes free";
  invocation_.out.Line(line);
}

bool Lister::ListDirectory(const Place& place, std::vector<DirEntry>& entries,
                           std::string_view pattern) {
  const DosPath& directory = place.directory;
  std::vector<DirEntry> dots = DotEntries(place, options_.bare);
  const std::vector<DirEntry*> listed = Candidates(options_, dots, entries, pattern);
  std::size_t at = NextShown(options_, listed, 0);
  if (at == listed.size()) return false;

  const std::string where = drives_.DosForm(directory);
  invocation_.out.SetContinuation(Message(Msg::kContinuing, {where}));
  if (!options_.bare) {
    if (totals_.files + totals_.directories > 0) invocation_.out.Line();
    invocation_.Say(Msg::kDirectoryOf, {where});
    invocation_.out.Line();
  }
  Totals here;
  WideRow wide;
  for (; at < listed.size(); at = NextShown(options_, listed, at + 1)) {
    DirEntry& entry = *listed[at];
    if (!options_.bare) LoadDetails(entry);  // a bare list shows no size, time or total
    if (entry.IsDirectory()) {
      ++here.directories;
    } else {
      ++here.files;
      here.bytes += entry.size;
    }
    Show(entry, directory, where, wide);
  }
  if (!wide.text.empty()) {
    while (!wide.text.empty() && wide.text.back() == ' ') wide.text.pop_back();
    invocation_.out.Line(wide.text);
  }
  totals_.files += here.files;
  totals_.bytes += here.bytes;
  totals_.directories += here.directories;
  if (!options_.bare) {
    invocation_.out.Line(FilesLine(here.files, here.bytes));
    if (!options_.subdirectories) FreeLine(directory, here.directories);
  }
  return true;
}

void Lister::Show(const DirEntry& entry, const DosPath& directory, const std::string& where,
                  WideRow& wide) {
  if (options_.bare) {
    if (entry.name == "." || entry.name == "..") return;
    // One line's room for all of them: a walk lists a line per file.
    bare_line_.clear();
    if (options_.subdirectories) {
      bare_line_ = where;
      if (!directory.parts.empty()) bare_line_ += '\\';
    }
    const std::size_t name_at = bare_line_.size();
    bare_line_ += entry.name;
    if (options_.lower) LowerFrom(bare_line_, name_at);
    invocation_.out.Line(bare_line_);
  } else if (options_.wide) {
    wide.text += LeftAligned(WideName(entry, options_.lower), kWideColumn);
    if (++wide.count % kWideColumns == 0) {
      invocation_.out.Line(std::string(TrimBlanks(wide.text)));
      wide.text.clear();
    }
  } else {
    invocation_.out.Line(EntryLine(invocation_.host, entry, options_.lower));
  }
}

// Each directory, then the ones below it in name order; links to directories
// are listed but not entered, so a loop of links cannot trap the walk. Each
// is entered through its parent, held open until its last subdirectory has
// been listed, so the walk never looks a path up again however deep it goes.
void Lister::Walk(FileSpec& spec) {
  struct Pending {
    Place place;
    std::size_t depth;
  };
  std::vector<Pending> stack;
  Place first{spec.directory, spec.where, nullptr, {}};
  std::vector<DirEntry> entries = std::move(spec.entries);
  std::size_t depth = 0;
  // A bare listing of every name shows and matches long names only.
  const Aliases aliases = options_.bare && spec.pattern == "*.*" ? Aliases::kNone : Aliases::kGiven;
  while (true) {
    invocation_.out.CheckBreak();
    ListDirectory(first, entries, spec.pattern);
    std::vector<const DirEntry*> below;
    for (const DirEntry& entry : entries) {
      // Hidden directories are entered only when /A asks for attributes.
      if (!entry.IsDirectory() || entry.link ||
          (!options_.attribute_switch && entry.IsHiddenOrSystem()))
        continue;
      below.push_back(&entry);
    }
    std::sort(below.begin(), below.end(), [](const DirEntry* a, const DirEntry* b) {
      return ListedBefore(*b, *a);  // reversed: the stack pops them in order
    });
    if (depth >= kMaxDepth) {
      for (auto it = below.rbegin(); it != below.rend(); ++it) {  // in name order
        DosPath path = first.directory;
        path.parts.push_back((*it)->host_name);
        invocation_.Say(Msg::kDirectoryTooDeep, {drives_.DosForm(path)});
      }
      below.clear();
    }
    for (const DirEntry* entry : below) {
      DosPath path = first.directory;
      path.parts.push_back(entry->host_name);
      stack.push_back({{std::move(path), nullptr, first.handle, entry->host_name}, depth + 1});
    }
    if (stack.empty()) return;
    Pending next = std::move(stack.back());
    stack.pop_back();
    std::error_code error;
    first = std::move(next.place);
    first.handle = Enter(first.parent, first.name, error);
    entries =
        first.handle != nullptr ? ReadDirectory(first.handle, aliases) : std::vector<DirEntry>{};
    depth = next.depth;
  }
}

void Lister::Run(FileSpec& spec) {
  Header(spec.directory.drive);
  if (!options_.subdirectories) {
    if (!ListDirectory({spec.directory, spec.where, nullptr, {}}, spec.entries, spec.pattern)) {
      if (!options_.bare) {
        invocation_.Say(Msg::kDirectoryOf, {drives_.DosForm(spec.directory)});
        invocation_.out.Line();
      }
      invocation_.Say(Msg::kFileNotFound);
    }
    return;
  }
  Walk(spec);
  if (totals_.files + totals_.directories == 0) {
    if (!options_.bare) invocation_.out.Line();
    invocation_.Say(Msg::kFileNotFound);
    return;
  }
  if (options_.bare) return;
  invocation_.out.Line();
  invocation_.Say(Msg::kTotalFilesListed);
  invocation_.out.Line(FilesLine(totals_.files, totals_.bytes));
  FreeLine(spec.directory, totals_.directories);
}

}  // namespace

void RunDir(Invocation& invocation) {
  DirOptions options;
  if (!ParseOptions(invocation, options)) return;
  if (!invocation.WordCount(0, 1)) return;
  if (options.pause) invocation.out.Page(Paging::kPause);
  const std::string typed = invocation.WordAt(0);
  Msg failure{};
  auto spec = ReadFileSpec(invocation.session.drives, typed, failure);
  if (!spec) {
    invocation.Say(PathFailure(failure, Msg::kFileNotFound));
    return;
  }
  // DIR takes a name without an extension as NAME.* .
  if (!spec->names_directory && spec->pattern.find('.') == std::string::npos) spec->pattern += ".*";
  Lister(invocation, options).Run(*spec);
}

}  // namespace vk::dos
