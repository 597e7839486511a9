#include "app/settings.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "app_fixture.hpp"
#include "console/console.hpp"
#include "console/failure.hpp"
#include "console/keys.hpp"

namespace vk {
namespace {

using namespace std::string_literals;
using test::TempDirectory;

const std::string kDefaultLine = "14,1,2,0,1,1,0,\"\xB0\"\r\n";

MenuSettings With(double fore, double back, double high, double top, double time, double date,
                  double blank, std::uint8_t fill) {
  return {fore, back, high, top, time, date, blank, fill};
}

// Entries in a directory, a leftover temporary file included.
int Entries(const std::filesystem::path& directory) {
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory))
    ++entries;
  return entries;
}

TEST(SettingsLineTest, DefaultsAndFractions) {
  EXPECT_EQ(SettingsLine(MenuSettings{}), kDefaultLine);
  EXPECT_EQ(SettingsLine(With(14, 15, 31, 2.5, 0, 1, 1, 219)), "14,15,31,2.5,0,1,1,\"\xDB\"\r\n");
  EXPECT_EQ(SettingsLine(With(0.5, 1, 2, 0, 1, 1, 0, 0)), ".5,1,2,0,1,1,0,\"\0\"\r\n"s);
}

struct ParseCase {
  const char* name;
  std::string bytes;
  std::optional<MenuSettings> expected;
};

void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << c.name;
}

class ParseSettingsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSettingsTest, ReadsTheFields) {
  EXPECT_EQ(ParseSettings(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParseSettingsTest,
    ::testing::Values(
        ParseCase{"Defaults", kDefaultLine, MenuSettings{}},
        ParseCase{"AllFieldsAndTrailingText", "9,4,14,3,1,0,1,\"\xB1\" and more\r\n",
                  With(9, 4, 14, 3, 1, 0, 1, 0xB1)},
        ParseCase{"BlanksBeforeFields", "  9 , 4,14, 3,1,0,1, \"A\"\r\n",
                  With(9, 4, 14, 3, 1, 0, 1, 'A')},
        ParseCase{"Fractions", "14,1,2,2.5,1,1,0,\"\xB0\"", With(14, 1, 2, 2.5, 1, 1, 0, 0xB0)},
        ParseCase{"ThreeFields", "14,1,2\r\n", std::nullopt},
        ParseCase{"SevenFieldsNoFillField", "14,1,2,0,1,1,0\r\n", std::nullopt},
        // The comma after the seventh field opens the fill field, even when empty.
        ParseCase{"EmptyFillFieldKeepsTheOthers", "9,4,14,3,1,0,1,\r\n",
                  With(9, 4, 14, 3, 1, 0, 1, 0xB0)},
        ParseCase{"EmptyFillFieldAtTheEnd", "9,4,14,3,1,0,1,", With(9, 4, 14, 3, 1, 0, 1, 0xB0)},
        ParseCase{"BlankFillFieldBeforeLf", "9,4,14,3,1,0,1,  \n\"A\"\n",
                  With(9, 4, 14, 3, 1, 0, 1, 0xB0)},
        ParseCase{"Empty", "", std::nullopt},
        ParseCase{"NotANumberTakesDefault", "x,4,2a,0,1,1,0,\"\xB0\"\r\n",
                  With(14, 4, 2, 0, 1, 1, 0, 0xB0)},
        ParseCase{"OutOfRangeTakesDefault", "16,-1,32,9.5,2,0.5,1,\"\xB0\"\r\n",
                  With(14, 1, 2, 0, 1, 1, 1, 0xB0)},
        ParseCase{"UpperLimitsAccepted", "15,15,31,9,0,0,1,\"\xB0\"\r\n",
                  With(15, 15, 31, 9, 0, 0, 1, 0xB0)},
        ParseCase{"QuoteAsFill", "14,1,2,0,1,1,0,\"\"\"\r\n", With(14, 1, 2, 0, 1, 1, 0, '"')},
        ParseCase{"NulAsFill", "14,1,2,0,1,1,0,\"\0\"\r\n"s, With(14, 1, 2, 0, 1, 1, 0, 0)},
        ParseCase{"EmptyFillTakesDefault", "14,1,2,0,1,1,0,\"\"\r\n", MenuSettings{}},
        ParseCase{"UnquotedFill", "14,1,2,0,1,1,0,#\r\n", With(14, 1, 2, 0, 1, 1, 0, '#')},
        // A quote left open ends at the line end, so the line end is not the fill.
        ParseCase{"OpenQuoteBeforeCrLf", "14,1,2,0,1,1,0,\"\r\n", MenuSettings{}},
        ParseCase{"OpenQuoteBeforeLf", "9,4,14,3,1,0,1,\"\nmore\n",
                  With(9, 4, 14, 3, 1, 0, 1, 0xB0)},
        // A file typed in a UTF-8 editor: one character in its UTF-8 form.
        ParseCase{"Utf8FillCharacter", "14,1,2,0,1,1,0,\"\xE2\x96\x92\"\n",
                  With(14, 1, 2, 0, 1, 1, 0, 0xB1)},
        ParseCase{"TwoCodePageBytesTakeTheFirst", "14,1,2,0,1,1,0,\"\xB1\xB2\"\r\n",
                  With(14, 1, 2, 0, 1, 1, 0, 0xB1)},
        ParseCase{"OpenQuoteWithFill", "14,1,2,0,1,1,0,\"\xB1\r\n",
                  With(14, 1, 2, 0, 1, 1, 0, 0xB1)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SettingsRoundTripTest, EveryAwkwardFillCharacterSurvives) {
  for (int code : {0, 10, 13, 26, 32, 34, 44, 255}) {
    SCOPED_TRACE(code);
    const MenuSettings settings = With(3, 7, 17.5, 4.25, 0, 1, 1, static_cast<std::uint8_t>(code));
    EXPECT_EQ(ParseSettings(SettingsLine(settings)), settings);
  }
}

TEST(SettingsFileTest, SaveThenLoad) {
  TempDirectory dir;
  EXPECT_EQ(LoadSettings(dir.SettingsFile()), std::nullopt);
  const MenuSettings settings = With(9, 4, 14, 2.5, 1, 0, 1, 0xB1);
  SaveSettings(settings, dir.Location());
  EXPECT_EQ(dir.Read(), "9,4,14,2.5,1,0,1,\"\xB1\"\r\n");
  EXPECT_EQ(LoadSettings(dir.SettingsFile()), settings);
  SaveSettings(MenuSettings{}, dir.Location());  // replaces the old line whole
  EXPECT_EQ(dir.Read(), kDefaultLine);
  EXPECT_EQ(Entries(dir.path()), 1);  // nothing but Menu.dat is left
}

TEST(SettingsFileTest, MenuDatThatIsNotAFileFailsToLoadAtOnce) {
  TempDirectory dir;
  const std::string fifo = dir.SettingsFile().string();
  if (std::system(("mkfifo '" + fifo + "' 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "no mkfifo";
  auto load = std::async(std::launch::async, [&] { return LoadSettings(dir.SettingsFile()); });
  if (load.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
    std::ofstream release(fifo);  // a writer lets the blocked open return
    release.close();
    ADD_FAILURE() << "loading waited for a writer on a pipe named Menu.dat";
  }
  EXPECT_EQ(load.get(), std::nullopt);
}

TEST(SettingsFileTest, SaveFailureIsAnActionFailureAndLeavesNoFile) {
  TempDirectory dir;
  // A plain file where the settings directory would be made.
  std::ofstream(dir.path() / "plain") << "x";
  const auto blocked = dir.path() / "plain" / "velkarion";
  EXPECT_THROW(SaveSettings(MenuSettings{}, SettingsLocation{blocked, dir.path() / "plain"}),
               ActionFailure);
  std::filesystem::remove(dir.path() / "plain");
  // A directory in the way of Menu.dat: the old entry stays, no temporary is left.
  std::filesystem::create_directory(dir.SettingsFile());
  EXPECT_THROW(SaveSettings(MenuSettings{}, dir.Location()), ActionFailure);
  EXPECT_TRUE(std::filesystem::is_directory(dir.SettingsFile()));
  EXPECT_EQ(Entries(dir.path()), 1);
}

TEST(SettingsFileTest, TwoSavingAtOnceNeverFail) {
  TempDirectory dir;
  const MenuSettings first = With(9, 4, 14, 3, 1, 0, 1, 0xB1);
  const MenuSettings second = With(3, 7, 12, 5, 0, 1, 0, 0xDB);
  auto saver = [&](const MenuSettings& settings) {
    int failures = 0;
    for (int k = 0; k < 300; ++k) {
      try {
        SaveSettings(settings, dir.Location());
      } catch (const ActionFailure&) {
        ++failures;
      }
    }
    return failures;
  };
  auto one = std::async(std::launch::async, saver, first);
  auto other = std::async(std::launch::async, saver, second);
  EXPECT_EQ(one.get(), 0);
  EXPECT_EQ(other.get(), 0);
  const std::optional<MenuSettings> last = LoadSettings(dir.SettingsFile());
  ASSERT_TRUE(last.has_value());
  EXPECT_TRUE(*last == first || *last == second);
}

TEST(LeadingNumberTest, NumberAnAnswerBeginsWith) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"15", 15},    {"2.5", 2.5},   {".5", 0.5}, {"-3", -3},   {"+7", 7},
               {"4xyz", 4},   {"1e1", 10},    {"1e", 1},   {"5.", 5},    {"-0", 0},
               {"abc", {}},   {"+", {}},      {".", {}},   {"", {}},     {"x12", {}},
               {"1e+2", 100}, {"25E-1", 2.5}, {"1e-", 1},  {"3.e1", 30}, {"-.5e1x", -5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingNumber(c.text), c.value);
  }
}

// The editors on a fake console.
class EditorTest : public ::testing::Test, protected test::ConsoleFixture {
 protected:
  MenuSettings settings;
  std::string Text(int row, int first, int last) {
    return test::RowText(console.GetScreen(), row, first, last);
  }
};

struct EditCase {
  const char* name;
  int code;
  std::string answer;
  double MenuSettings::*field;
  double expected;
};

void PrintTo(const EditCase& c, std::ostream* out) {
  *out << c.name;
}

class NumberEditorTest : public EditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(NumberEditorTest, AcceptsOrIgnoresTheAnswer) {
  const EditCase& c = GetParam();
  settings.TopPosition = 3;
  keys.Line(c.answer);
  EXPECT_TRUE(RunSettingsEditor(c.code, console, settings));
  EXPECT_EQ(settings.*c.field, c.expected);
  EXPECT_TRUE(keys.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NumberEditorTest,
    ::testing::Values(
        EditCase{"BackgroundFifteen", 11, "15", &MenuSettings::BackGroundColor, 15},
        EditCase{"BackgroundSixteenIgnored", 11, "16", &MenuSettings::BackGroundColor, 1},
        EditCase{"ForegroundEmptyKeeps", 12, "", &MenuSettings::ForeGroundColor, 14},
        EditCase{"ForegroundNegativeIgnored", 12, "-1", &MenuSettings::ForeGroundColor, 14},
        EditCase{"ForegroundLeadingNumber", 12, "4 please", &MenuSettings::ForeGroundColor, 4},
        EditCase{"ForegroundBlanksTrimmed", 12, "  9  ", &MenuSettings::ForeGroundColor, 9},
        EditCase{"HighlightThirtyOne", 13, "31", &MenuSettings::HighLiteColor, 31},
        EditCase{"HighlightThirtyTwoIgnored", 13, "32", &MenuSettings::HighLiteColor, 2},
        EditCase{"TopTwoAndAHalfKept", 16, "2.5", &MenuSettings::TopPosition, 2.5},
        EditCase{"TopNineAndAHalfIgnored", 16, "9.5", &MenuSettings::TopPosition, 3},
        EditCase{"TopNine", 16, "9", &MenuSettings::TopPosition, 9},
        EditCase{"TopNotANumberChangesNothing", 16, "abc", &MenuSettings::TopPosition, 3},
        EditCase{"TopZero", 16, "0", &MenuSettings::TopPosition, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EditorTest, NumberEditorShowsTheCurrentValueAfterItsPage) {
  settings.TopPosition = 2.5;
  keys.Line("");
  RunSettingsEditor(16, console, settings);
  EXPECT_EQ(Text(18, 8, 8), "╔");
  EXPECT_EQ(Text(19, 10, 49), "Current Top Position of the Menu is 2.5 ");
  EXPECT_EQ(Text(20, 10, 68), "Enter a NEW Number between 0 and 9, or ENTER for No Change.");
  EXPECT_EQ(Text(21, 10, 13), "--> ");
  EXPECT_EQ(Text(22, 8, 8), "╚");
}

TEST_F(EditorTest, AnswerWithACommaIsAskedAgain) {
  keys.Line("3,4").Line("5");
  RunSettingsEditor(11, console, settings);
  EXPECT_EQ(settings.BackGroundColor, 5);
}

TEST_F(EditorTest, CharacterEditorShowsAndSetsTheFillCharacter) {
  const struct {
    std::string answer;
    int expected;
  } cases[] = {{"219", 219}, {"0", 0},   {"7", 7},  {"65.5", 66}, {"66.5", 66}, {"254.5", 254},
               {"255.4", 7}, {"256", 7}, {"-1", 7}, {"", 7},      {"x", 7}};
  for (const auto& c : cases) {  // 7 where the answer changes nothing
    SCOPED_TRACE(c.answer);
    settings.BackGroundChar = 7;
    keys.Line(c.answer);
    RunSettingsEditor(14, console, settings);
    EXPECT_EQ(settings.BackGroundChar, c.expected);
  }
  settings.BackGroundChar = 176;
  keys.Line("");
  RunSettingsEditor(14, console, settings);
  EXPECT_EQ(Text(19, 10, 41), "Current Back Ground Character is");
  EXPECT_EQ(Text(19, 43, 62), "\"░\" Character # 176 ");
  EXPECT_EQ(Text(22, 10, 13), "--> ");
}

struct SwitchCase {
  int code;
  double MenuSettings::*field;
  int state_row;
  int state_column;
  int page_row;
};

TEST_F(EditorTest, SwitchesFlipAndConsumeTheWholeKey) {
  const SwitchCase cases[] = {{17, &MenuSettings::TimeDisplay, 19, 55, 18},
                              {18, &MenuSettings::DateDisplay, 19, 55, 18},
                              {19, &MenuSettings::ScreenBlank, 18, 59, 17}};
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.code);
    settings.*c.field = 1;
    keys.Extended(scan::kDown).Press("q");
    RunSettingsEditor(c.code, console, settings);
    EXPECT_EQ(settings.*c.field, 0);
    EXPECT_EQ(Text(c.state_row, c.state_column, c.state_column + 2), "OFF");
    EXPECT_EQ(Text(c.page_row, 8, 8), "╔");
    RunSettingsEditor(c.code, console, settings);  // the arrow left nothing behind
    EXPECT_EQ(settings.*c.field, 1);
    EXPECT_EQ(Text(c.state_row, c.state_column, c.state_column + 2), "ON ");
    EXPECT_TRUE(keys.Empty());
    if (c.code == 17) {
      EXPECT_EQ(Text(19, 10, 57), "        Press a Key To turn The TIME Display ON ");
    }
  }
}

TEST(SettingsEditorDispatchTest, OnlyMenuBEditorsAreEditors) {
  test::ConsoleFixture fixture;
  MenuSettings settings;
  for (int code : {0, 1, 10, 15, 20, 21, 31}) {
    EXPECT_FALSE(RunSettingsEditor(code, fixture.console, settings)) << code;
  }
  EXPECT_EQ(settings, MenuSettings{});
}

}  // namespace
}  // namespace vk
