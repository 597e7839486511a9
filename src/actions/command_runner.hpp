#pragma once

// The step vocabulary every command action is written in, and the runner that
// carries a sequence of steps out on the console.

#include <string>
#include <string_view>
#include <vector>

namespace vk {

class Console;
class CommandInterpreter;
class PathRenamer;

// One piece of a command line: a literal text, or the answer with the given
// number (A1 is the first line the user typed in the action).
struct Piece {
  constexpr Piece(const char* literal) : text(literal) {}  // NOLINT: tables read as text
  constexpr explicit Piece(std::string_view literal) : text(literal) {}
  constexpr explicit Piece(int answer_number) : answer(answer_number) {}
  std::string_view text;
  int answer = 0;  // 0: literal
};

inline constexpr Piece A1{1}, A2{2}, A3{3}, A4{4};

using CommandLine = std::vector<Piece>;

enum class StepKind {
  kAsk,         // prompt on row `row`, column 1; the typed line is the next answer
  kClear,       // clear the screen in the colours in force
  kColours,     // set foreground and background
  kAt,          // cursor to row `row`, column 1
  kSay,         // print `text` and end the line
  kRun,         // hand the composed line to the interpreter
  kRunIfGiven,  // as kRun, but only when answer `answer` is not empty
  kKeyPause,    // Say `text`, then wait for a key and discard it whole
  kKeyWait,     // wait for a key and discard it whole
  kPause,       // wait `seconds`; a key ends it early and stays waiting
  kConfirm,     // go on only when answer `answer` is exactly "Y" or "y"
  kRename,      // rename answer `answer` to answer `target` on the host
  kMakeFile,    // create (or cut to zero) the file named by answer `answer`
};

struct Step {
  StepKind kind;
  int row = 0;
  int answer = 0;
  int target = 0;
  int foreground = 0;
  int background = 0;
  double seconds = 0;
  std::string text{};
  CommandLine line{};
};

namespace steps {
Step Ask(int row, std::string prompt);
Step Clear();
Step Colours(int foreground, int background);
Step At(int row);
Step Say(std::string text);
Step Run(CommandLine line);
Step RunIfGiven(Piece answer, CommandLine line);
Step KeyPause(std::string text);
Step KeyWait();
Step Pause(double seconds);
Step Confirm(Piece answer);
Step Rename(Piece from, Piece to);
Step MakeFile(Piece name);
}  // namespace steps

// A command action: the steps picked by its selection code. An empty list is a
// reserved item that does nothing.
struct CommandAction {
  int code;
  std::vector<Step> steps;
};

// Carries out one action's steps; its answers live only as long as the runner.
class CommandRunner {
 public:
  CommandRunner(Console& console, CommandInterpreter& interpreter, PathRenamer& renamer)
      : console_(console), interpreter_(interpreter), renamer_(renamer) {}

  // Runs `steps` in order until the last one or a refused confirmation. A Run
  // of a line over kMaxCommandLine characters, or a refused file operation,
  // throws ActionFailure and ends the action there. When the last Run showed
  // output (as the interpreter tells) and no pause of the action's own, nor
  // a Clear, came after it, "Press any key to continue . . ." holds it.
  void Perform(const std::vector<Step>& steps);

  std::string Compose(const CommandLine& line) const;

 private:
  bool PerformStep(const Step& step);  // false ends the action
  void HoldOutput();
  void RunLine(const std::string& line);
  const std::string& Answer(int number) const;

  Console& console_;
  CommandInterpreter& interpreter_;
  PathRenamer& renamer_;
  std::vector<std::string> answers_;
  bool output_unheld_ = false;  // the last Run showed output nothing paused on yet
};

}  // namespace vk
