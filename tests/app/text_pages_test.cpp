#include "app/text_pages.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app_fixture.hpp"
#include "console/failure.hpp"
#include "console/keys.hpp"

namespace vk {
namespace {

using test::Times;

struct PageCase {
  const char* name;
  PageId page;
  int first_row;
  PageKind kind;
  int height;
  int line_count;
  int bottom_row;  // the box's bottom edge; its shadow lies one row lower
  const char* first_line;
};

class PageBoxTest : public ::testing::TestWithParam<PageCase>, protected test::ConsoleFixture {
 protected:
  MenuSettings settings;
  std::string Text(int row, int first, int last) {
    return test::RowText(console.GetScreen(), row, first, last);
  }
  Cell At(int row, int column) { return console.GetScreen().At(row, column); }
};

TEST_P(PageBoxTest, BoxRowsShadowAndText) {
  const PageCase& c = GetParam();
  const TextPage& page = Page(c.page);
  EXPECT_EQ(page.height, c.height);
  ASSERT_EQ(static_cast<int>(page.lines.size()), c.line_count);
  for (const std::string& line : page.lines) EXPECT_LE(line.size(), 62u) << line;
  for (int row = 1; row <= 25; ++row) {
    console.MoveCursor(row, 1);
    console.PrintText(std::string(80, '.'));
  }
  if (c.kind == PageKind::kHelp) keys.Extended(scan::kRight);
  ShowPage(console, settings, page, c.first_row, c.kind);
  EXPECT_TRUE(keys.Empty());

  const int r = c.first_row;
  EXPECT_EQ(Text(r, 7, 73), ".╔" + Times("═", 63) + "╗.");
  for (int row = r + 1; row < c.bottom_row; ++row) {
    EXPECT_EQ(Text(row, 8, 8), "║") << row;
    EXPECT_EQ(Text(row, 72, 73), "║.") << row;
    EXPECT_EQ(At(row, 7).attr, 0x00) << row;
  }
  const std::string label = c.kind == PageKind::kHelp ? " press a key " : Times("═", 13);
  EXPECT_EQ(Text(c.bottom_row, 8, 73), "╚══" + label + Times("═", 48) + "╝.");
  EXPECT_EQ(At(c.bottom_row, 7).attr, 0x00);
  for (int column = 7; column <= 71; ++column) EXPECT_EQ(At(c.bottom_row + 1, column).attr, 0x00);
  EXPECT_EQ(Text(c.bottom_row + 1, 72, 72), ".");
  if (c.bottom_row + 2 <= 25) {
    EXPECT_EQ(Text(c.bottom_row + 2, 7, 71), std::string(65, '.'));
  }
  EXPECT_EQ(Text(r + 1, 10, 9 + static_cast<int>(std::string(c.first_line).size())), c.first_line);
  // Frame highlight on foreground (2 on 14), text background on foreground (1 on 14).
  EXPECT_EQ(At(r, 8).attr, 0x62);
  EXPECT_EQ(At(r + 1, 10).attr, 0x61);
  EXPECT_EQ(At(r + 1, 9).attr, 0x62);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageBoxTest,
    ::testing::Values(PageCase{"About1", PageId::AboutPage1, 6, PageKind::kHelp, 9, 9, 16,
                               " Professional Velkarion is an easy to use Velkarion System"},
                      PageCase{"About2", PageId::AboutPage2, 6, PageKind::kHelp, 11, 11, 18,
                               " Some of nicer functions on this program, allow for such     "},
                      PageCase{"Keys", PageId::KeysPage, 9, PageKind::kHelp, 12, 11, 22,
                               "Velkarion is very 'User Friendly'. The Selections across the"},
                      PageCase{"Heritage", PageId::HeritagePage, 6, PageKind::kHelp, 10, 9, 17,
                               "Velkarion was designed for users to be able to use many Dos  "},
                      PageCase{"Disclaimer", PageId::DisclaimerPage, 6, PageKind::kHelp, 5, 5, 12,
                               " In no way will I the Programer be responsible for any       "},
                      PageCase{"Warning", PageId::WarningPage, 6, PageKind::kHelp, 5, 5, 12,
                               " Please be careful when using this program, Some of these "},
                      PageCase{"Readme", PageId::ReadmePage, 6, PageKind::kHelp, 11, 11, 18,
                               "Please Note the following restrictions when using Velkarion"},
                      PageCase{"Debug", PageId::DebugPage, 6, PageKind::kHelp, 10, 9, 17,
                               "A:Assemble a Statement into Memory  M:Move a Block of Data "},
                      PageCase{"BackColor", PageId::BackColorPage, 18, PageKind::kPrompt, 3, 2, 22,
                               "Current Back Ground Color Number is"},
                      PageCase{"ForeColor", PageId::ForeColorPage, 18, PageKind::kPrompt, 3, 2, 22,
                               "Current Fore Ground Color Number is"},
                      PageCase{"HighLite", PageId::HighLitePage, 18, PageKind::kPrompt, 3, 2, 22,
                               "Current High Light  Color Number is"},
                      PageCase{"BackChar", PageId::BackCharPage, 18, PageKind::kPrompt, 4, 3, 23,
                               "Current Back Ground Character is"},
                      PageCase{"TopPosition", PageId::TopPositionPage, 18, PageKind::kPrompt, 3, 2,
                               22, "Current Top Position of the Menu is"},
                      PageCase{"Time", PageId::TimePage, 18, PageKind::kPrompt, 1, 1, 20,
                               "        Press a Key To turn The TIME Display"},
                      PageCase{"Date", PageId::DatePage, 18, PageKind::kPrompt, 1, 1, 20,
                               "        Press a Key To turn The DATE Display"},
                      PageCase{"Blank", PageId::BlankPage, 17, PageKind::kPrompt, 5, 5, 23,
                               "   Press a Key To turn Automatic Screen Blanking "}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TextPageTest, KeysPageHasAnEmptyRowAndReadmeEndsInBlankLines) {
  test::ConsoleFixture f;
  f.keys.Press("x");
  ShowPage(f.console, MenuSettings{}, Page(PageId::KeysPage), 9, PageKind::kHelp);
  EXPECT_EQ(test::RowText(f.console.GetScreen(), 21, 9, 71), std::string(63, ' '));
  const TextPage& readme = Page(PageId::ReadmePage);
  for (std::size_t k = 5; k < readme.lines.size(); ++k)
    EXPECT_EQ(readme.lines[k], std::string(59, ' '));
  EXPECT_EQ(Page(PageId::AboutPage2).lines.back(),
            " Version 4.0 Now Has Over 100 System Specifications .... ");
  EXPECT_EQ(Page(PageId::HeritagePage).lines[6],
            "statement : SET PATH C:\\DOS for dos files in the Dos Dir.   ");
}

TEST(TextPageTest, PageThatWouldPassRow25IsAFailure) {
  test::ConsoleFixture f;
  EXPECT_THROW(ShowPage(f.console, MenuSettings{}, Page(PageId::AboutPage2), 13, PageKind::kPrompt),
               ActionFailure);
}

}  // namespace
}  // namespace vk
