// FIND's search hands on the rows the text decoder gives, each with whether
// it holds the string, however the text is cut into pieces: checked against
// the decoder itself on texts built to meet every way a line can stop being
// plain, and on random ones. Its comparison in any case, against texts
// upper-cased by hand.

#include "dos/text_search.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dos/text.hpp"
#include "dos/text_decoder.hpp"

namespace vk::dos {
namespace {

using Rows = std::vector<std::pair<std::string, bool>>;

// What the decoder hands on, each row tested as FIND tests it.
Rows Decoded(std::string_view text, std::size_t width, std::string_view needle, bool any_case,
             bool every_row) {
  Rows rows;
  TextDecoder decoder(width, [&](std::string_view row) {
    const bool holds = RowHolds(row, needle, any_case);
    if (every_row || holds) rows.emplace_back(row, holds);
  });
  decoder.Feed(text);
  decoder.Finish();
  return rows;
}

// What the search hands on when the text comes in pieces of `piece` bytes.
Rows Searched(std::string_view text, std::size_t piece, std::size_t width, std::string_view needle,
              bool any_case, bool every_row) {
  Rows rows;
  RowSearch search(width, std::string(needle), any_case, every_row,
                   [&](std::string_view row, bool holds) { rows.emplace_back(row, holds); });
  for (std::size_t at = 0; at < text.size(); at += piece) {
    if (!search.Feed(text.substr(at, piece))) break;
  }
  search.Finish();
  return rows;
}

void ExpectSameRows(const std::string& text, std::size_t width, const std::string& needle) {
  for (const bool any_case : {false, true}) {
    for (const bool every_row : {false, true}) {
      const Rows expected = Decoded(text, width, needle, any_case, every_row);
      for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{64},
                                      std::size_t{65}, std::size_t{1000}, text.size() + 1}) {
        ASSERT_EQ(Searched(text, piece, width, needle, any_case, every_row), expected)
            << "text \"" << text << "\" needle \"" << needle << "\" width " << width << " piece "
            << piece << (any_case ? " any case" : "") << (every_row ? " every row" : "");
      }
    }
  }
}

std::string Repeated(std::string_view part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// Each text meets one way a line stops being its own decoded row, and puts
// the string on either side of it.
TEST(RowSearchTest, GivesTheDecodersRowsForEveryKindOfLine) {
  const std::string block(70, 'b');  // more than a block of the scan, less than a row
  const std::vector<std::string> texts = {
      "needle\nno\nneedle in the middle\nat the end needle\n",
      "no final line end, needle",
      "dos lines needle\r\nand more\r\n\r\nNEEDLE\r\n",
      "a lone\rcr needle\nafter\r\rtwo crs needle\r\n",
      "tab\tneedle\nnee\tdle\n\tneedle\t\n",
      "caf\xC3\xA9 needle\n\xC3 needle cut short\n\xE2\x94\x80 box needle\n\xFF needle\n",
      "before needle\nhalf a line \x1A needle after the end\nnever read needle\n",
      "\x1Aneedle\n",
      "\n\n\nneedle\n\n",
      block + "needle" + block + "\n" + block + "\r\n" + block + "\tneedle\n",
      Repeated("needle ", 3000) + "\n" + Repeated("x", 4095) + "needle\n",
      Repeated("n", 20000) + "eedle no line end",
      Repeated("y", 4096) + "\n" + Repeated("y", 4097) + "\n" + Repeated("y", 8192) + "\r\n",
      "NeEdLe in any case\nneedle\nNEEDLE\n",
  };
  for (const std::string& text : texts) {
    for (const std::string& needle : {std::string("needle"), std::string("NEEDLE")})
      ExpectSameRows(text, 4096, needle);
  }
}

// A string that is not plain itself is found only in the decoded rows.
TEST(RowSearchTest, AStringThatIsNotPlainIsLookedForInTheDecodedRows) {
  const std::string text = "tab\there\ncaf\xC3\xA9\ncaf\x82 in code page 437\nab\r\ncd\n";
  for (const std::string& needle : {std::string("\there"), std::string("caf\x82"),
                                    std::string("b\r"), std::string(""), std::string("\xC3")})
    ExpectSameRows(text, 4096, needle);
}

// Narrow rows cut lines often, so the rows a line breaks into, and a string
// across the cut, are met in every random text.
TEST(RowSearchTest, RandomTextsGiveTheDecodersRows) {
  const std::string alphabet[] = {"a",    "b",        "ab",   "ba",   "\n", "\r\n", "\r", "\t",
                                  "\x1A", "\xC3\xA9", "\xC3", "\x80", " ",  "A",    "B"};
  std::mt19937 random(20240601);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int parts = std::uniform_int_distribution<int>(0, 400)(random);
    for (int i = 0; i < parts; ++i) {
      std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
      // The control bytes and the end of the text are rarer than letters.
      std::string part = alphabet[pick(random)];
      if (part == "\x1A" && pick(random) % 8 != 0) part = "a";
      text += part;
    }
    const std::size_t width = std::uniform_int_distribution<std::size_t>(1, 40)(random);
    ExpectSameRows(text, width, "ab");
    ExpectSameRows(text, width, "bab");
  }
}

// FIND /I compares in ASCII upper case at any length (long texts are
// upper-cased in blocks, the rest a byte at a time): the bytes next to the
// letters and code page 437's own letters stay as they are.
TEST(RowSearchTest, AnyCaseFoldsTheAsciiLettersOnly) {
  const struct {
    std::string text, upper;
  } cases[] = {
      {"", ""},
      {"az@[`{AZ", "AZ@[`{AZ"},
      {"\x84\x81\x94 caf\x82", "\x84\x81\x94 CAF\x82"},
      {std::string(29, '.') + "neEdle\x84" + std::string(30, 'z'),
       std::string(29, '.') + "NEEDLE\x84" + std::string(30, 'Z')},
      {std::string(64, 'q') + "x", std::string(64, 'Q') + "X"},
  };
  for (const auto& c : cases) EXPECT_EQ(Upper(c.text), c.upper) << c.text;
  const std::string row = std::string(29, '.') + "neEdle \x84" + std::string(30, 'z');
  EXPECT_TRUE(RowHolds(row, "NEEDLE", true));
  EXPECT_FALSE(RowHolds(row, "NEEDLE", false));
  EXPECT_TRUE(RowHolds(row, "e \x84Z", true));
  EXPECT_FALSE(RowHolds(row, "e \x8EZ", true));  // \x84 is a lower-case letter of code page 437
}

}  // namespace
}  // namespace vk::dos
