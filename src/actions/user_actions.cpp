#include "actions/user_actions.hpp"

#include "actions/command_runner.hpp"

namespace vk {

namespace {

constexpr int kFirstPromptRow = 17;

// The steps hold views of the action's texts: they live no longer than it.
std::vector<Step> UserSteps(const UserAction& action) {
  using namespace steps;
  std::vector<Step> sequence;
  int row = kFirstPromptRow;
  for (const std::string& prompt : action.prompts) sequence.push_back(Ask(row++, prompt));
  if (action.clear) sequence.push_back(Clear());
  for (const UserLine& line : action.lines) {
    CommandLine pieces;
    for (const UserPiece& piece : line)
      pieces.push_back(piece.answer == 0 ? Piece(std::string_view(piece.text))
                                         : Piece(piece.answer));
    sequence.push_back(Run(std::move(pieces)));
  }
  switch (action.pause) {
    case UserPause::kNone:
      break;
    case UserPause::kKey:
      sequence.push_back(KeyPause(kUserKeyPauseText));
      break;
    case UserPause::kSeconds:
      sequence.push_back(Pause(action.pause_seconds));
      break;
  }
  return sequence;
}

}  // namespace

void RunUserAction(const UserAction& action, Console& console, CommandInterpreter& interpreter,
                   PathRenamer& renamer) {
  CommandRunner(console, interpreter, renamer).Perform(UserSteps(action));
}

}  // namespace vk
