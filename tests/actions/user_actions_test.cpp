// A user's item from the options file runs as the built-in items run: its
// prompts on rows 17, 18 and 19, the answers put into the lines, the lines
// handed over in order, then its pause.

#include "actions/user_actions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_harness.hpp"
#include "console/failure.hpp"

namespace vk {
namespace {

using test::ActionHarness;
using test::RowText;
using test::Seconds;
using Lines = std::vector<std::string>;

UserAction Backup() {
  UserAction action;
  action.code = 201;
  action.label = "Backup";
  action.prompts = {"Enter Drive (A:):", "Enter Path (\\DOCS):"};
  action.lines = {{{"", 1}}, {{"cd"}, {"", 2}}, {{"xcopy *.* "}, {"", 1}, {"", 2}, {" /e"}}};
  action.clear = true;
  action.pause = UserPause::kKey;
  return action;
}

TEST(UserActionTest, AsksOnRows17And18ClearsRunsTheLinesInOrderThenWaitsForAKey) {
  ActionHarness h;
  h.keys.Line("B:").Line("\\WORK");
  h.keys.After(100).Press("k");
  RunUserAction(Backup(), h.console, h.interpreter, h.renamer);

  ASSERT_EQ(h.keys.entered.size(), 2u);
  EXPECT_EQ(h.keys.entered[0].row, 17);
  EXPECT_EQ(RowText(h.keys.entered[0].screen, 17, 1, 19), "Enter Drive (A:):B:");
  EXPECT_EQ(h.keys.entered[1].row, 18);
  EXPECT_EQ(RowText(h.keys.entered[1].screen, 18, 1, 24), "Enter Path (\\DOCS):\\WORK");
  EXPECT_EQ(RowText(h.keys.entered[1].screen, 17, 1, 19), "Enter Drive (A:):B:");

  ASSERT_EQ(h.interpreter.runs.size(), 3u);
  EXPECT_EQ(h.interpreter.runs[0].line, "B:");
  EXPECT_EQ(h.interpreter.runs[1].line, "cd\\WORK");
  EXPECT_EQ(h.interpreter.runs[2].line, "xcopy *.* B:\\WORK /e");
  EXPECT_FALSE(h.interpreter.runs[0].menu_visible) << "cleared before the first line";
  EXPECT_EQ(h.interpreter.runs[0].row, 1);
  // Each "(out)" of the recording interpreter on its own row, the pause below.
  EXPECT_EQ(RowText(h.screen(), 3, 1, 5), "(out)");
  EXPECT_EQ(RowText(h.screen(), 4, 1, 30), "Press Any Key For Main Menu...");
  EXPECT_EQ(Seconds(h.clock.Monotonic()), 100);
  EXPECT_TRUE(h.keys.Empty()) << "the pause took the key";
}

TEST(UserActionTest, EachPauseEndsAsTheItemsPausesDo) {
  struct Case {
    UserPause pause;
    int seconds;
    double ends_at;
    bool key_taken;
    std::string row_after_output;
  };
  const Case cases[] = {
      {UserPause::kNone, 0, 0, false, ""},
      {UserPause::kSeconds, 3, 3, false, ""},
      {UserPause::kKey, 0, 100, true, "Press Any Key For Main Menu..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pause for " << c.ends_at << " s");
    ActionHarness h;
    h.keys.After(100).Press("k");
    UserAction action;
    action.lines = {{{"ver"}}};
    action.pause = c.pause;
    action.pause_seconds = c.seconds;
    RunUserAction(action, h.console, h.interpreter, h.renamer);
    EXPECT_EQ(h.interpreter.lines, Lines{"ver"});
    // No clear: the line runs over the menu, from where the menu left the cursor.
    EXPECT_TRUE(h.interpreter.runs[0].menu_visible);
    EXPECT_EQ(h.interpreter.runs[0].row, 12);
    EXPECT_EQ(Seconds(h.clock.Monotonic()), c.ends_at);
    EXPECT_EQ(h.keys.Empty(), c.key_taken);
    const std::string row = RowText(h.screen(), 13, 1, 30);
    EXPECT_EQ(row.starts_with("Press Any Key"), !c.row_after_output.empty()) << row;
  }
}

// The answers may make a line too long: that line is not run and the item
// ends there, with no further line and no pause, as a built-in item does.
TEST(UserActionTest, ALineTheAnswersMakeLongerThan124CharactersEndsTheItem) {
  ActionHarness h;
  h.keys.Line(std::string(117, 'x'));  // "echo " + 117 + " /q" = 125
  UserAction action;
  action.prompts = {"Enter Text:"};
  action.lines = {{{"cd"}}, {{"echo "}, {"", 1}, {" /q"}}, {{"ver"}}};
  action.pause = UserPause::kSeconds;
  action.pause_seconds = 5;
  EXPECT_THROW(RunUserAction(action, h.console, h.interpreter, h.renamer), ActionFailure);
  EXPECT_EQ(h.interpreter.lines, Lines{"cd"});
  EXPECT_EQ(Seconds(h.clock.Monotonic()), 0);

  ActionHarness fits;
  fits.keys.Line(std::string(116, 'x'));
  RunUserAction(action, fits.console, fits.interpreter, fits.renamer);
  EXPECT_EQ(fits.interpreter.lines, (Lines{"cd", "echo " + std::string(116, 'x') + " /q", "ver"}));
}

}  // namespace
}  // namespace vk
