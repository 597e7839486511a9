#pragma once

// The user's options file: an INI file whose sections fill the " Requested
// Option " slots of menus " S " to " W " with items of the user's own. It is
// only read, never written.
//
//   [U1]                 menu letter and item number: code 201
//   label = Back Up      the item text, at most the slot's width
//   ask = Enter Drive:   up to three prompts; the answers are %1 %2 %3
//   run = xcopy ...      one or more command lines, run in order
//   clear = yes          clear the screen before the first line (or no)
//   pause = key          none, key, or a number of seconds
//
// Lines starting with ; or # are comments. A file that is UTF-8 throughout
// is read as UTF-8; any other as code page 437.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "actions/user_actions.hpp"
#include "app/catalogue.hpp"
#include "app/settings_location.hpp"

namespace vk {

inline constexpr std::string_view kOptionsFileName = "options.ini";
// A larger file is not read at all.
inline constexpr std::size_t kMaxOptionsFileBytes = std::size_t{64} * 1024;
// A prompt leaves at least 20 columns of its row for the answer.
inline constexpr std::size_t kMaxPromptLength = 60;
inline constexpr int kMaxPauseSeconds = 99;

// A slot the options file may fill: its selection code and the width its
// label is padded to (the item text is a blank, the padded label, a blank).
struct OptionSlot {
  SelectionCode code;
  int label_width;
};

// The slots in code order: menu " S " items 2-9, " T " item 9, " U " and
// " V " items 1-9, " W " items 1-8.
std::span<const OptionSlot> OptionSlots();
// The slot of `code`; nullptr when `code` is none.
const OptionSlot* FindOptionSlot(SelectionCode code);

// One problem of the file; line 0 is the file as a whole.
struct OptionsProblem {
  int line;
  std::string text;
  friend bool operator==(const OptionsProblem&, const OptionsProblem&) = default;
};

struct UserOptions {
  std::vector<UserAction> actions;       // the entries without a problem, in code order
  std::vector<OptionsProblem> problems;  // in line order
  int slots_named = 0;                   // sections naming a slot, good or not

  const UserAction* Find(SelectionCode code) const;
  bool EverySlotFilled() const { return actions.size() == OptionSlots().size(); }
};

// Reads the file's bytes. An entry with any problem is left out whole.
UserOptions ParseOptionsFile(std::string_view bytes);

// Reads the file at `path`; empty when nothing is there. A file that cannot
// be read, is not a regular file or is larger than kMaxOptionsFileBytes
// gives one problem on line 0 and no entries.
std::optional<UserOptions> ReadOptionsFile(const std::filesystem::path& path);

// options.ini: a regular file of at most kMaxOptionsFileBytes with a section
// naming a slot. Only such a file in the current directory takes the settings
// directory's place (another program's options.ini there is passed over).
extern const SettingsFileRule kOptionsFileRule;

// The options file chosen now (ChooseSettingsFile), read; no entries and no
// problems when there is none.
UserOptions ReadUserOptions(const SettingsLocation& location);

// "options.ini line 12: label longer than 16 characters", with `file_name`
// first; a line-0 problem reads "options.ini: ...".
std::string ProblemText(std::string_view file_name, const OptionsProblem& problem);

// The item text of every filled slot becomes its entry's padded label.
void ApplyOptionLabels(MenuCatalogue& catalogue, const UserOptions& options);

}  // namespace vk
