// The options file's parser on any bytes: every entry it keeps fits its
// slot (label width, three prompts at most, lines within 124 characters, no
// answer no prompt asks for, no control code), every problem names a line
// of the file, and each entry runs through the command runner with every
// line it hands over within the limit.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "actions/command_interpreter.hpp"
#include "actions/direct_operations.hpp"
#include "app/catalogue.hpp"
#include "app/options_file.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"
#include "fuzz_support.hpp"

namespace {

using vk::fuzz::Check;

bool Printable(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < ' '; });
}

class CheckingInterpreter : public vk::CommandInterpreter {
 public:
  void Run(const std::string& line, vk::Console&) override {
    Check(line.size() <= vk::kMaxCommandLine);
    Check(Printable(line));
  }
};

// A user's entry only runs command lines: it never renames anything.
class RefusingRenamer : public vk::PathRenamer {
 public:
  std::error_code Rename(const std::filesystem::path&, const std::filesystem::path&) override {
    Check(false);
    return {};
  }
};

void CheckEntry(const vk::UserAction& action) {
  const vk::OptionSlot* slot = vk::FindOptionSlot(action.code);
  Check(slot != nullptr);
  Check(!action.label.empty() &&
        action.label.size() <= static_cast<std::size_t>(slot->label_width));
  Check(Printable(action.label));
  Check(action.prompts.size() <= 3);
  for (const std::string& prompt : action.prompts) {
    Check(!prompt.empty() && prompt.size() <= vk::kMaxPromptLength && Printable(prompt));
  }
  Check(!action.lines.empty());
  for (const vk::UserLine& line : action.lines) {
    std::size_t length = 0;
    for (const vk::UserPiece& piece : line) {
      Check(piece.answer >= 0 && piece.answer <= static_cast<int>(action.prompts.size()));
      Check(Printable(piece.text));
      length += piece.text.size();
    }
    Check(length <= vk::kMaxCommandLine);
  }
}

// Each prompt answered with `answer`; a line the answers make too long ends
// the entry with ActionFailure, as it ends a built-in item.
void RunEntry(const vk::UserAction& action, const std::string& answer) {
  vk::fuzz::Clock clock;
  vk::fuzz::ScriptKeys keys("\r");
  for (char c : answer) keys.Press(std::string(1, c));
  keys.Press("\r");
  vk::fuzz::NullDisplay display;
  vk::Console console(keys, display, clock);
  CheckingInterpreter interpreter;
  RefusingRenamer renamer;
  try {
    vk::RunUserAction(action, console, interpreter, renamer);
  } catch (const vk::ActionFailure&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const vk::UserOptions options = vk::ParseOptionsFile(bytes);
  const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  for (const vk::OptionsProblem& problem : options.problems) {
    Check(problem.line >= 1 && problem.line <= lines);
    Check(Printable(problem.text));
  }
  vk::MenuCatalogue catalogue = vk::FillCatalogue();
  vk::ApplyOptionLabels(catalogue, options);
  for (const vk::UserAction& action : options.actions) {
    CheckEntry(action);
    const std::string& item = catalogue.menus[static_cast<std::size_t>(action.code / 10)]
                                  .items[static_cast<std::size_t>(action.code % 10 - 1)];
    Check(item.size() ==
          static_cast<std::size_t>(vk::FindOptionSlot(action.code)->label_width) + 2);
    RunEntry(action, std::string(60, 'x'));
  }
  return 0;
}
