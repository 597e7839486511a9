#include "app/dispatch.hpp"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "actions/action_tables.hpp"
#include "app/settings.hpp"
#include "app_fixture.hpp"
#include "console/failure.hpp"
#include "console/sound.hpp"
#include "sysinfo/fake_machine.hpp"

namespace vk {
namespace {

// Always a key: Esc and Enter in turn, so every wait, prompt and screen of an
// action ends at once (Esc wipes a typed line, Enter ends it empty).
class EndlessKeys : public KeySource {
 public:
  std::string ReadKey(Duration) override {
    if (++taken_ > kLimit) throw std::runtime_error("an action kept reading keys");
    return taken_ % 2 == 1 ? "\x1b" : "\r";
  }

 private:
  static constexpr int kLimit = 10000;
  int taken_ = 0;
};

struct DispatchFixture {
  test::FakeClock clock;
  EndlessKeys keys;
  test::RecordingDisplay display;
  Console console{keys, display, clock};
  test::RecordingSink sink;
  SoundService sound{clock, sink};
  test::RecordingInterpreter interpreter;
  test::RecordingRenamer renamer;
  test::FakeMachine machine;
  test::TempDirectory dir;
  AppServices services{console, sound, interpreter, machine, renamer, dir.Location()};
  RunState run;
};

std::set<SelectionCode> CatalogueCodes() {
  const MenuCatalogue catalogue = FillCatalogue();
  std::set<SelectionCode> codes;
  for (int menu = 0; menu < MenuCount(catalogue); ++menu) {
    const int items = ItemCount(catalogue.menus[static_cast<std::size_t>(menu)]);
    for (int item = 1; item <= items; ++item) codes.insert(menu * 10 + item);
  }
  return codes;
}

TEST(DispatchTableTest, RangesAreInOrderAndApart) {
  SelectionCode last = 0;
  for (const DispatchEntry& entry : DispatchTable()) {
    EXPECT_GT(entry.first_code, last);
    EXPECT_LE(entry.first_code, entry.last_code);
    last = entry.last_code;
  }
}

// Every item of the catalogue is covered by exactly one range or action
// table entry (or by a range in front of one), and has an action: the action
// runs to its end (a refused rename or file is an ActionFailure, which the
// main loop shows), and only the exit items end the program.
TEST(DispatchTableTest, EveryCatalogueCodeReachesExactlyOneHandler) {
  for (SelectionCode code : CatalogueCodes()) {
    SCOPED_TRACE(testing::Message() << "code " << code);
    int ranges = 0;
    bool in_front = false;
    for (const DispatchEntry& entry : DispatchTable()) {
      if (code < entry.first_code || code > entry.last_code) continue;
      ++ranges;
      in_front = entry.in_front_of_table;
    }
    int table_actions = 0;
    for (const ActionTable* table : ActionTables()) {
      for (const CommandAction& action : *table) table_actions += action.code == code ? 1 : 0;
    }
    EXPECT_LE(ranges, 1);
    EXPECT_EQ(table_actions, ranges == 0 || in_front ? 1 : 0);
    DispatchFixture f;
    AfterAction after = AfterAction::kMenu;
    try {
      after = RunAction(f.services, f.run, code);
    } catch (const ActionFailure&) {
      // Codes 43 and 45 refuse the empty names the keys give them.
      EXPECT_TRUE(code == 43 || code == 45);
    }
    EXPECT_EQ(after == AfterAction::kEnd, code == 21 || code == 232);
  }
}

TEST(DispatchTableTest, ACodeOutsideTheCatalogueIsAFaultOfTheProgram) {
  const std::set<SelectionCode> catalogue = CatalogueCodes();
  for (SelectionCode code = -1; code <= 320; ++code) {
    if (catalogue.contains(code)) continue;
    SCOPED_TRACE(testing::Message() << "code " << code);
    DispatchFixture f;
    EXPECT_THROW(RunAction(f.services, f.run, code), std::logic_error);
    EXPECT_TRUE(f.interpreter.lines.empty());
  }
}

}  // namespace
}  // namespace vk
