#include "app/options_file.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <system_error>

#include "actions/command_interpreter.hpp"
#include "app/text_util.hpp"
#include "console/cp437.hpp"
#include "console/draw.hpp"

namespace vk {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxPrompts = 3;
constexpr std::size_t kMaxQuoted = 20;  // characters of a name quoted in a problem
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

constexpr int kMenuS = 18;  // the menu index of " S "

constexpr std::array<OptionSlot, 35> MakeSlots() {
  struct Range {
    int menu;
    int first_item;
    int last_item;
    int width;
  };
  constexpr Range kRanges[] = {
      {kMenuS, 2, 9, 16},     {kMenuS + 1, 9, 9, 20}, {kMenuS + 2, 1, 9, 16},
      {kMenuS + 3, 1, 9, 16}, {kMenuS + 4, 1, 8, 16},
  };
  std::array<OptionSlot, 35> slots{};
  std::size_t next = 0;
  for (const Range& range : kRanges) {
    for (int item = range.first_item; item <= range.last_item; ++item)
      slots[next++] = {range.menu * 10 + item, range.width};
  }
  return slots;
}

constexpr std::array<OptionSlot, 35> kSlots = MakeSlots();

// "U1" (any case) names code 201; nullptr for a name that is no slot.
const OptionSlot* SlotNamed(std::string_view name) {
  if (name.size() != 2 || name[1] < '1' || name[1] > '9') return nullptr;
  const char letter = static_cast<char>(name[0] & ~0x20);
  if (letter < 'S' || letter > 'W') return nullptr;
  return FindOptionSlot((kMenuS + letter - 'S') * 10 + (name[1] - '0'));
}

std::string SlotName(SelectionCode code) {
  return {static_cast<char>('A' + code / 10), static_cast<char>('0' + code % 10)};
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// A name from the file as a problem shows it: printable ASCII, cut short.
std::string Shown(std::string_view name) {
  std::string shown;
  for (char c : name.substr(0, kMaxQuoted)) shown += c >= ' ' && c <= '~' ? c : '?';
  if (name.size() > kMaxQuoted) shown += "...";
  return shown;
}

bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t ch = 0;
    const int length = DecodeUtf8Sequence(bytes.substr(i), ch);
    if (length <= 0) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

std::string HexCode(char32_t ch) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string hex;
  for (int shift = ch > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
    hex += kDigits[(ch >> shift) & 0xF];
  return "U+" + hex;
}

// `raw` as the code page 437 text the console shows; empty with `problem`
// set when it holds a character the screen has no cell for, or a control
// code, which would act on the console or the command line instead of
// standing in it.
std::optional<std::string> Cp437Value(std::string_view raw, bool utf8, std::string& problem) {
  std::string value;
  for (std::size_t i = 0; i < raw.size();) {
    auto code = static_cast<unsigned char>(raw[i]);
    std::size_t length = 1;
    if (code >= 0x80 && utf8) {
      char32_t ch = 0;
      const int decoded = DecodeUtf8Sequence(raw.substr(i), ch);
      if (decoded <= 0) {  // the file was found UTF-8 throughout: not reached
        problem = "not UTF-8";
        return std::nullopt;
      }
      length = static_cast<std::size_t>(decoded);
      const int mapped = UnicodeToCp437(ch);
      if (mapped < 0) {
        problem = "character " + HexCode(ch) + " is not in code page 437";
        return std::nullopt;
      }
      code = static_cast<unsigned char>(mapped);
    }
    if (code < ' ') {
      problem = "control character (code " + std::to_string(code) + ") in the value";
      return std::nullopt;
    }
    value += static_cast<char>(code);
    i += length;
  }
  return value;
}

// An entry while its section is read.
struct Draft {
  UserAction action;
  int section_line = 0;
  // Keys given, well or not: a faulty one is reported once, not missed too.
  bool has_label = false;
  bool has_run = false;
  std::size_t asks = 0;
  bool has_clear = false;
  bool has_pause = false;
  bool bad = false;
  // The highest answer each run line names, with the line's number.
  std::vector<std::pair<int, int>> answers_named;
};

class OptionsParser {
 public:
  explicit OptionsParser(std::string_view bytes) : bytes_(bytes) {
    if (bytes_.starts_with(kUtf8Mark)) bytes_.remove_prefix(kUtf8Mark.size());
    utf8_ = IsUtf8(bytes_);
  }

  UserOptions Parse() {
    int number = 0;
    for (std::size_t start = 0; start <= bytes_.size();) {
      std::size_t end = bytes_.find('\n', start);
      if (end == std::string_view::npos) end = bytes_.size();
      std::string_view line = bytes_.substr(start, end - start);
      if (line.ends_with('\r')) line.remove_suffix(1);
      ParseLine(++number, Trim(line));
      start = end + 1;
    }
    for (Draft& draft : drafts_) {
      if (draft.section_line == 0) continue;
      ++result_.slots_named;
      Finish(draft);
    }
    std::stable_sort(
        result_.problems.begin(), result_.problems.end(),
        [](const OptionsProblem& a, const OptionsProblem& b) { return a.line < b.line; });
    return std::move(result_);
  }

 private:
  // Where the keys of the line being read go.
  enum class Target { kNone, kIgnored, kDraft };

  void Problem(int line, std::string text) { result_.problems.push_back({line, std::move(text)}); }

  void ParseLine(int number, std::string_view line) {
    if (line.empty() || line[0] == ';' || line[0] == '#') return;
    if (line[0] == '[') {
      Section(number, line);
      return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      Problem(number, "not a [section], a key = value or a comment");
      if (target_ == Target::kDraft) current_->bad = true;
      return;
    }
    if (target_ == Target::kNone) {
      Problem(number, "key outside a section");
      return;
    }
    if (target_ == Target::kIgnored) return;
    std::string problem;
    if (!Key(Lower(Trim(line.substr(0, equals))), Trim(line.substr(equals + 1)), number, problem)) {
      Problem(number, std::move(problem));
      current_->bad = true;
    }
  }

  // A section of an unknown name, or one given before, takes its keys
  // unread: the first problem is the one that counts.
  void Section(int number, std::string_view line) {
    target_ = Target::kIgnored;
    if (!line.ends_with(']')) {
      Problem(number, "a section name ends with ]");
      return;
    }
    const std::string_view name = Trim(line.substr(1, line.size() - 2));
    const OptionSlot* slot = SlotNamed(name);
    if (slot == nullptr) {
      Problem(number, Concat({"unknown section [", Shown(name), "]"}));
      return;
    }
    Draft& draft = drafts_[static_cast<std::size_t>(slot - kSlots.data())];
    if (draft.section_line != 0) {
      Problem(number, Concat({"section [", SlotName(slot->code), "] given twice (first on line ",
                              std::to_string(draft.section_line), ")"}));
      draft.bad = true;
      return;
    }
    draft.section_line = number;
    draft.action.code = slot->code;
    current_ = &draft;
    target_ = Target::kDraft;
  }

  bool Key(const std::string& key, std::string_view raw, int number, std::string& problem) {
    if (key == "label") return Label(raw, problem);
    if (key == "ask") return Ask(raw, problem);
    if (key == "run") return Run(raw, number, problem);
    if (key == "clear") return Clear(Lower(raw), problem);
    if (key == "pause") return Pause(Lower(raw), problem);
    problem = Concat({"unknown key '", Shown(key), "'"});
    return false;
  }

  bool Label(std::string_view raw, std::string& problem) {
    if (current_->has_label) return Fail(problem, "label given twice");
    current_->has_label = true;
    std::optional<std::string> label = Cp437Value(raw, utf8_, problem);
    if (!label) return false;
    if (label->empty()) return Fail(problem, "label is empty");
    const int width = FindOptionSlot(current_->action.code)->label_width;
    if (label->size() > static_cast<std::size_t>(width))
      return Fail(problem, "label longer than " + std::to_string(width) + " characters");
    current_->action.label = std::move(*label);
    return true;
  }

  bool Ask(std::string_view raw, std::string& problem) {
    if (++current_->asks > kMaxPrompts) return Fail(problem, "more than three ask lines");
    std::optional<std::string> prompt = Cp437Value(raw, utf8_, problem);
    if (!prompt) return false;
    if (prompt->empty()) return Fail(problem, "ask is empty");
    if (prompt->size() > kMaxPromptLength)
      return Fail(problem, "ask longer than " + std::to_string(kMaxPromptLength) + " characters");
    current_->action.prompts.push_back(std::move(*prompt));
    return true;
  }

  // %1 %2 %3 are the answers and %% is one %, as in a batch file; any other
  // % stays as it is, for the interpreter's own variables.
  bool Run(std::string_view raw, int number, std::string& problem) {
    current_->has_run = true;
    std::optional<std::string> text = Cp437Value(raw, utf8_, problem);
    if (!text) return false;
    UserLine line;
    std::size_t length = 0;
    int highest = 0;
    const auto add_text = [&line, &length](std::string_view piece) {
      if (line.empty() || line.back().answer != 0) line.push_back({});
      line.back().text.append(piece);
      length += piece.size();
    };
    for (std::size_t i = 0; i < text->size(); ++i) {
      const char next = i + 1 < text->size() ? (*text)[i + 1] : '\0';
      if ((*text)[i] != '%' || (next != '%' && (next < '0' || next > '9'))) {
        add_text(std::string_view(*text).substr(i, 1));
        continue;
      }
      ++i;
      if (next == '%') {
        add_text("%");
        continue;
      }
      const int answer = next - '0';
      if (answer < 1 || static_cast<std::size_t>(answer) > kMaxPrompts)
        return Fail(problem, Concat({"%", std::string(1, next), " is not an answer (%1 %2 %3)"}));
      line.push_back({"", answer});
      highest = std::max(highest, answer);
    }
    if (length > kMaxCommandLine) {
      return Fail(problem,
                  "run line longer than " + std::to_string(kMaxCommandLine) + " characters");
    }
    current_->action.lines.push_back(std::move(line));
    current_->answers_named.emplace_back(number, highest);
    return true;
  }

  bool Clear(const std::string& value, std::string& problem) {
    if (current_->has_clear) return Fail(problem, "clear given twice");
    current_->has_clear = true;
    if (value != "yes" && value != "no") return Fail(problem, "clear takes yes or no");
    current_->action.clear = value == "yes";
    return true;
  }

  bool Pause(const std::string& value, std::string& problem) {
    if (current_->has_pause) return Fail(problem, "pause given twice");
    current_->has_pause = true;
    UserAction& action = current_->action;
    if (value == "none") {
      action.pause = UserPause::kNone;
    } else if (value == "key") {
      action.pause = UserPause::kKey;
    } else if (!value.empty() && value.size() <= 2 &&
               std::all_of(value.begin(), value.end(),
                           [](char c) { return c >= '0' && c <= '9'; }) &&
               std::stoi(value) >= 1) {
      action.pause = UserPause::kSeconds;
      action.pause_seconds = std::stoi(value);
    } else {
      return Fail(problem,
                  "pause takes none, key or seconds from 1 to " + std::to_string(kMaxPauseSeconds));
    }
    return true;
  }

  static bool Fail(std::string& problem, std::string text) {
    problem = std::move(text);
    return false;
  }

  // The checks that need the whole section: a label, a line to run, and
  // answers that a prompt asks for.
  void Finish(Draft& draft) {
    const std::string name = Concat({"[", SlotName(draft.action.code), "]"});
    if (!draft.has_label) Flag(draft, draft.section_line, name + " has no label");
    if (!draft.has_run) Flag(draft, draft.section_line, name + " has no run line");
    const std::size_t asked = draft.asks;
    for (const auto& [line, highest] : draft.answers_named) {
      if (static_cast<std::size_t>(highest) > asked) {
        Flag(draft, line,
             Concat({"%", std::to_string(highest), " but ", std::to_string(asked), " ask line",
                     asked == 1 ? "" : "s"}));
      }
    }
    if (!draft.bad) result_.actions.push_back(std::move(draft.action));
  }

  void Flag(Draft& draft, int line, std::string text) {
    Problem(line, std::move(text));
    draft.bad = true;
  }

  std::string_view bytes_;
  bool utf8_ = false;
  std::array<Draft, kSlots.size()> drafts_{};
  Target target_ = Target::kNone;
  Draft* current_ = nullptr;
  UserOptions result_;
};

}  // namespace

std::span<const OptionSlot> OptionSlots() {
  return kSlots;
}

const OptionSlot* FindOptionSlot(SelectionCode code) {
  for (const OptionSlot& slot : kSlots) {
    if (slot.code == code) return &slot;
  }
  return nullptr;
}

const UserAction* UserOptions::Find(SelectionCode code) const {
  for (const UserAction& action : actions) {
    if (action.code == code) return &action;
  }
  return nullptr;
}

UserOptions ParseOptionsFile(std::string_view bytes) {
  return OptionsParser(bytes).Parse();
}

std::optional<UserOptions> ReadOptionsFile(const fs::path& path) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(path, error))) return std::nullopt;
  if (std::optional<std::string> bytes = ReadSmallRegularFile(path, kMaxOptionsFileBytes))
    return ParseOptionsFile(*bytes);
  UserOptions unread;
  std::string why = "cannot be read";
  if (!fs::is_regular_file(path, error)) {
    why = "not a regular file";
  } else if (fs::file_size(path, error) > kMaxOptionsFileBytes && !error) {
    why = "larger than 64 KB, not read";
  }
  unread.problems.push_back({0, why});
  return unread;
}

const SettingsFileRule kOptionsFileRule = {
    kOptionsFileName, kMaxOptionsFileBytes,
    [](std::string_view bytes) { return ParseOptionsFile(bytes).slots_named > 0; }};

UserOptions ReadUserOptions(const SettingsLocation& location) {
  std::optional<UserOptions> options =
      ReadOptionsFile(ChooseSettingsFile(location, kOptionsFileRule));
  return options ? std::move(*options) : UserOptions{};
}

std::string ProblemText(std::string_view file_name, const OptionsProblem& problem) {
  if (problem.line == 0) return Concat({file_name, ": ", problem.text});
  return Concat({file_name, " line ", std::to_string(problem.line), ": ", problem.text});
}

void ApplyOptionLabels(MenuCatalogue& catalogue, const UserOptions& options) {
  for (const UserAction& action : options.actions) {
    const OptionSlot* slot = FindOptionSlot(action.code);
    if (slot == nullptr) continue;
    Menu& menu = catalogue.menus[static_cast<std::size_t>(action.code / 10)];
    menu.items[static_cast<std::size_t>(action.code % 10 - 1)] =
        Concat({" ", draw::PadTo(action.label, static_cast<std::size_t>(slot->label_width)), " "});
  }
}

}  // namespace vk
