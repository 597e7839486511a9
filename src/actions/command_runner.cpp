#include "actions/command_runner.hpp"

#include <string>
#include <utility>

#include "actions/command_interpreter.hpp"
#include "actions/direct_operations.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"

namespace vk {

namespace {

// What holds a Run's output for the user, as DOS's PAUSE words it.
constexpr std::string_view kHoldText = "Press any key to continue . . .";

}  // namespace

namespace steps {

Step Ask(int row, std::string prompt) {
  return {.kind = StepKind::kAsk, .row = row, .text = std::move(prompt)};
}
Step Clear() {
  return {.kind = StepKind::kClear};
}
Step Colours(int foreground, int background) {
  return {.kind = StepKind::kColours, .foreground = foreground, .background = background};
}
Step At(int row) {
  return {.kind = StepKind::kAt, .row = row};
}
Step Say(std::string text) {
  return {.kind = StepKind::kSay, .text = std::move(text)};
}
Step Run(CommandLine line) {
  return {.kind = StepKind::kRun, .line = std::move(line)};
}
Step RunIfGiven(Piece answer, CommandLine line) {
  return {.kind = StepKind::kRunIfGiven, .answer = answer.answer, .line = std::move(line)};
}
Step KeyPause(std::string text) {
  return {.kind = StepKind::kKeyPause, .text = std::move(text)};
}
Step KeyWait() {
  return {.kind = StepKind::kKeyWait};
}
Step Pause(double seconds) {
  return {.kind = StepKind::kPause, .seconds = seconds};
}
Step Confirm(Piece answer) {
  return {.kind = StepKind::kConfirm, .answer = answer.answer};
}
Step Rename(Piece from, Piece to) {
  return {.kind = StepKind::kRename, .answer = from.answer, .target = to.answer};
}
Step MakeFile(Piece name) {
  return {.kind = StepKind::kMakeFile, .answer = name.answer};
}

}  // namespace steps

void CommandRunner::Perform(const std::vector<Step>& steps) {
  answers_.clear();
  output_unheld_ = false;
  for (const Step& step : steps) {
    if (!PerformStep(step)) return;
  }
  if (output_unheld_) HoldOutput();
}

void CommandRunner::HoldOutput() {
  console_.PrintText(kHoldText);
  console_.WaitKeyDiscard();
}

std::string CommandRunner::Compose(const CommandLine& line) const {
  std::string composed;
  for (const Piece& piece : line) composed += piece.answer == 0 ? piece.text : Answer(piece.answer);
  return composed;
}

bool CommandRunner::PerformStep(const Step& step) {
  switch (step.kind) {
    case StepKind::kAsk:
      console_.MoveCursor(step.row, 1);
      answers_.push_back(console_.ReadLine(step.text));
      break;
    case StepKind::kClear:
      console_.ClearScreen();
      output_unheld_ = false;
      break;
    case StepKind::kColours:
      console_.SetColours(step.foreground, step.background);
      break;
    case StepKind::kAt:
      console_.MoveCursor(step.row, 1);
      break;
    case StepKind::kSay:
      console_.PrintLine(step.text);
      break;
    case StepKind::kRun:
      RunLine(Compose(step.line));
      break;
    case StepKind::kRunIfGiven:
      if (!Answer(step.answer).empty()) RunLine(Compose(step.line));
      break;
    case StepKind::kKeyPause:
      console_.PrintLine(step.text);
      console_.WaitKeyDiscard();
      output_unheld_ = false;
      break;
    case StepKind::kKeyWait:
      console_.WaitKeyDiscard();
      output_unheld_ = false;
      break;
    case StepKind::kPause:
      console_.PauseSeconds(step.seconds);
      output_unheld_ = false;
      break;
    case StepKind::kConfirm: {
      const std::string& answer = Answer(step.answer);
      return answer == "Y" || answer == "y";
    }
    case StepKind::kRename:
      RenamePath(renamer_, Answer(step.answer), Answer(step.target));
      break;
    case StepKind::kMakeFile:
      CreateEmptyFile(Answer(step.answer));
      break;
  }
  return true;
}

void CommandRunner::RunLine(const std::string& line) {
  if (line.size() > kMaxCommandLine) {
    throw ActionFailure("Command line longer than " + std::to_string(kMaxCommandLine) +
                        " characters: not run");
  }
  interpreter_.Run(line, console_);
  output_unheld_ = interpreter_.LastRunShowedOutput();
}

const std::string& CommandRunner::Answer(int number) const {
  if (number < 1 || static_cast<std::size_t>(number) > answers_.size()) {
    throw ActionFailure("Action refers to an answer it did not ask for");
  }
  return answers_[static_cast<std::size_t>(number) - 1];
}

}  // namespace vk
