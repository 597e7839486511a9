// Output the menu would paint over at once is held: after an action whose
// last Run showed output (as the built-in layer tells), with no pause of
// the action's own after it, "Press any key to continue . . ." follows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/command_interpreter.hpp"
#include "actions/command_runner.hpp"
#include "console/console.hpp"
#include "support/fakes.hpp"

namespace vk {
namespace {

constexpr std::string_view kHold = "Press any key to continue . . .";

// Prints each line it is given; says it showed output when `shows` does.
class ShowingInterpreter : public CommandInterpreter {
 public:
  explicit ShowingInterpreter(bool shows) : shows_(shows) {}
  void Run(const std::string& line, Console& console) override { console.PrintLine(line); }
  bool LastRunShowedOutput() const override { return shows_; }

 private:
  bool shows_;
};

struct HoldCase {
  const char* title;
  std::vector<Step> steps;
  bool shows;  // what the interpreter says of its last Run
  bool held;
};

TEST(HoldOutputTest, TheLastRunsOutputIsHeldUnlessTheActionPausesOrClears) {
  using steps::Clear, steps::KeyPause, steps::KeyWait, steps::Pause, steps::Say;
  const auto RunLine = [](const char* line) { return steps::Run({line}); };
  const std::vector<HoldCase> cases = {
      {"a Run last", {RunLine("Format A:")}, true, true},
      {"an interpreter that shows nothing, or COMSPEC's", {RunLine("Format A:")}, false, false},
      {"a Say after the Run does not pause", {RunLine("find"), Say("done")}, true, true},
      {"its own key pause", {RunLine("ver"), KeyPause("Press any key")}, true, false},
      {"its own key wait", {RunLine("mode"), KeyWait()}, true, false},
      {"its own timed pause", {RunLine("attrib"), Pause(2)}, true, false},
      {"a Clear after it", {RunLine("a:"), Clear()}, true, false},
      {"a Run after the pause", {RunLine("a:"), Pause(1), RunLine("dir")}, true, true},
      {"no Run at all", {Say("nothing run")}, true, false},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.title);
    test::FakeClock clock;
    test::ScriptedKeys keys(clock);
    test::RecordingDisplay display;
    Console console(keys, display, clock);
    ShowingInterpreter interpreter(c.shows);
    test::RecordingRenamer renamer;
    keys.After(1).Type("k");  // for a hold or the action's own wait
    CommandRunner(console, interpreter, renamer).Perform(c.steps);
    const std::string row = test::RowText(console.GetScreen(), console.CursorRow(), 1, 80);
    EXPECT_EQ(row.starts_with(kHold), c.held) << row;
    if (c.held) {
      EXPECT_TRUE(keys.Empty());
    }
  }
}

}  // namespace
}  // namespace vk
