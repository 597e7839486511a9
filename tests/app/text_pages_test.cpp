#include "app/text_pages.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app_fixture.hpp"
#include "console/failure.hpp"
#include "console/keys.hpp"

// Each page as it stands over the menu is compared whole with its golden in
// screen_goldens_test.cpp; these are the rules around the drawing.

namespace vk {
namespace {

TEST(TextPageTest, EveryLineEndsInsideTheBox) {
  for (int id = 0; id <= static_cast<int>(PageId::BlankPage); ++id) {
    for (const std::string& line : Page(static_cast<PageId>(id)).lines) {
      EXPECT_LE(line.size(), 62u) << "page " << id << ": " << line;
    }
  }
}

TEST(TextPageTest, HelpPageTakesOneWholeKeyAndPromptPageNone) {
  test::ConsoleFixture f;
  f.keys.Extended(scan::kRight).Press("x");
  ShowPage(f.console, MenuSettings{}, Page(PageId::WarningPage), 6, PageKind::kHelp);
  EXPECT_EQ(f.keys.Remaining(), 1u);
  EXPECT_EQ(f.console.PollKey(), "x") << "no scan code of the arrow is left over";
  ShowPage(f.console, MenuSettings{}, Page(PageId::TimePage), 18, PageKind::kPrompt);
  EXPECT_TRUE(f.keys.Empty());
}

TEST(TextPageTest, PageThatWouldPassRow25IsAFailure) {
  test::ConsoleFixture f;
  EXPECT_THROW(ShowPage(f.console, MenuSettings{}, Page(PageId::AboutPage2), 13, PageKind::kPrompt),
               ActionFailure);
}

}  // namespace
}  // namespace vk
