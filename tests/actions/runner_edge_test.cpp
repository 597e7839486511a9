// The runner's edge cases: the longest line, empty answers that start an
// interactive interpreter against the archive group's skipped changes, the
// confirmation rule, what the waits do with their key, colours and clears,
// failing runs, and codes that are not command actions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_harness.hpp"
#include "console/failure.hpp"
#include "console/keys.hpp"

namespace vk {
namespace {

using test::ActionHarness;
using test::Seconds;
using Lines = std::vector<std::string>;

TEST(RunnerEdgeTest, LineOf124CharactersRunsAnd125IsRefusedEndingTheAction) {
  {
    ActionHarness h;
    h.keys.Line(std::string(121, 'D'));  // "MD " + 121
    h.Run(41);
    EXPECT_EQ(h.interpreter.lines, Lines{"MD " + std::string(121, 'D')});
  }
  {
    ActionHarness h;
    h.keys.Line(std::string(115, 'F'));  // "attrib +R " + 115: one too many
    EXPECT_THROW(h.Run(51), ActionFailure);
    EXPECT_TRUE(h.interpreter.lines.empty());
    EXPECT_EQ(Seconds(h.clock.Monotonic()), 0) << "the pause after the line is not reached";
  }
}

TEST(RunnerEdgeTest, EmptyDriveAnswerRunsTheEmptyLineButTheArchiveGroupSkipsIt) {
  struct Case {
    int code;
    Lines answers;
    Lines handed;
  };
  const Case cases[] = {
      {39, {""}, {""}},
      {131, {""}, {"", "Dir /p"}},
      {171, {"", ""}, {"", "Cd", "del *.*"}},
      {174, {"", "", "T.ZIP"}, {"", "Cd", "pkzip -rp T.ZIP *.*"}},
      {175, {"", "", "T.ZIP"}, {"", "cd", "Pkunzip -d T.ZIP"}},
      {176, {"", "", "T.ZIP"}, {"pkzip -vt T.ZIP"}},
      {177, {"", "", "T.ZIP"}, {"pkzip -v T.ZIP"}},
      {178, {"", "", "T.ZIP"}, {"zip2exe T.ZIP"}},
      {179, {"", "", "T.ZIP"}, {"type T.ZIP | more"}},
      {181, {"", ""}, {"dir *.exe | more", "dir *.com | more", "dir *.bat | more"}},
      {176, {"B:", "", ""}, {"B:", "pkzip -vt "}},
      {181, {"", "\\X"}, {"cd\\X", "dir *.exe | more", "dir *.com | more", "dir *.bat | more"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    ActionHarness h;
    for (const std::string& answer : c.answers) h.keys.Line(answer);
    h.keys.After(100).Press("k");
    h.Run(c.code);
    EXPECT_EQ(h.interpreter.lines, c.handed);
  }
}

TEST(RunnerEdgeTest, OnlyExactlyYOrLowerYConfirmsAFormat) {
  struct Case {
    std::string answer;
    bool confirmed;
  };
  const Case answers[] = {{"y", true}, {"Y", true},   {"yes", false}, {"n", false},
                          {"", false}, {"Y ", false}, {" Y", false},  {"N", false}};
  struct Format {
    int code;
    int confirm_row;
    Lines rest;  // answers after the confirmation
    std::string line;
  };
  const Format formats[] = {
      {134, 18, {"A:"}, "Format A: /Q"},
      {135, 18, {"A:"}, "Format A: /U"},
      {136, 16, {"A:", "720"}, "Format A: /F:720"},
      {137, 16, {"A:", "80", "9"}, "Format A: /T:80 /N:9"},
  };
  for (const Format& f : formats) {
    for (const Case& c : answers) {
      SCOPED_TRACE(testing::Message() << "code " << f.code << " answer [" << c.answer << "]");
      ActionHarness h;
      h.keys.Line(c.answer);
      if (c.confirmed) {
        for (const std::string& answer : f.rest) h.keys.Line(answer);
      }
      h.keys.After(100).Press("k");
      h.Run(f.code);
      EXPECT_EQ(h.keys.entered.size(), c.confirmed ? 1 + f.rest.size() : 1);
      EXPECT_EQ(h.interpreter.lines, c.confirmed ? Lines{f.line} : Lines{});
      EXPECT_EQ(h.keys.Remaining(), 1U) << "no wait after the action";
      if (!c.confirmed) {
        // Only the confirmation dialogue is on the screen.
        for (int row = 1; row <= kRows; ++row) {
          if (row == f.confirm_row) continue;
          EXPECT_EQ(test::RowText(h.screen(), row), test::RowText(h.menu_picture, row));
        }
      }
    }
  }
}

TEST(RunnerEdgeTest, KeyPauseAndKeyWaitTakeTheWholeKeyExtendedToo) {
  const int codes[] = {27, 49, 146};  // Key wait; Key pause at the end; Key pause before a run
  for (int code : codes) {
    for (bool extended : {false, true}) {
      SCOPED_TRACE(testing::Message() << "code " << code << (extended ? " F1" : " x"));
      ActionHarness h;
      if (extended) {
        h.keys.Extended(scan::kF1);
      } else {
        h.keys.Press("x");
      }
      h.keys.Press("z");
      h.Run(code);
      EXPECT_EQ(h.keys.Remaining(), 1U);
      EXPECT_EQ(h.console.WaitKey(), 'z') << "no part of the key outlives the wait";
    }
  }
}

TEST(RunnerEdgeTest, TimedPauseEndsOnAKeyAndLeavesItWaiting) {
  const int codes[] = {51, 229};  // a Pause after a line; a Pause with no line
  for (int code : codes) {
    for (const std::string& key : {std::string("x"), ExtendedKey(scan::kF1)}) {
      SCOPED_TRACE(testing::Message() << "code " << code << " key size " << key.size());
      ActionHarness h;
      if (code == 51) h.keys.Line("F.TXT");
      h.keys.After(0.5).Press(key);
      h.Run(code);
      EXPECT_DOUBLE_EQ(Seconds(h.clock.Monotonic()), 0.5);
      EXPECT_EQ(h.console.PollKey(), key);
    }
  }
}

TEST(RunnerEdgeTest, ColoursSetBeforeOrAfterTheClearAsListed) {
  struct Case {
    int code;
    int cleared_background;  // of a cell nothing is printed on
    int say_row;
    int say_foreground = 7;
    int say_background = 0;
  };
  const Case cases[] = {
      {22, 0, 1},  // colours first: cleared in white on black
      {23, 0, 10},
      {26, 1, 4},  // cleared in the menu's colours, then white on black
      // No colours of their own: the menu's yellow on blue throughout.
      {231, 1, 1, 14, 1},
      {29, 1, 1, 14, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    ActionHarness h;
    h.keys.Press("k");
    h.Run(c.code);
    EXPECT_EQ(test::BackgroundAt(h.screen(), 25, 80), c.cleared_background);
    EXPECT_EQ(test::ForegroundAt(h.screen(), c.say_row, 2), c.say_foreground);
    EXPECT_EQ(test::BackgroundAt(h.screen(), c.say_row, 2), c.say_background);
  }
}

class RefusingInterpreter : public CommandInterpreter {
 public:
  void Run(const std::string& line, Console&) override {
    lines.push_back(line);
    throw ActionFailure("no command interpreter");
  }
  Lines lines;
};

TEST(RunnerEdgeTest, FailingRunEndsTheActionThere) {
  ActionHarness h;
  RefusingInterpreter interpreter;
  h.keys.Line("A:");
  EXPECT_THROW(test::RunItem(131, h.console, interpreter, h.renamer), ActionFailure);
  EXPECT_EQ(interpreter.lines, Lines{"A:"}) << "the listing after the drive change is not run";
}

TEST(RunnerEdgeTest, NoTableHoldsTheCodesOfOtherActions) {
  for (int code : {0, 1, 7, 11, 15, 21, 31, 38, 98, 191, 198, 232, 240}) {
    EXPECT_EQ(test::FindAction(code), nullptr) << code;
  }
}

// Each code stands once in one table, so the action the dispatch routes it
// to is the only one.
TEST(RunnerEdgeTest, EveryCodeStandsInOneTableOnce) {
  for (int code = 0; code <= 240; ++code) {
    int found = 0;
    for (const ActionTable* table : ActionTables()) {
      for (const CommandAction& action : *table) found += action.code == code ? 1 : 0;
    }
    EXPECT_LE(found, 1) << code;
  }
}

}  // namespace
}  // namespace vk
