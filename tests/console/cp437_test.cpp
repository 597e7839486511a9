#include "console/cp437.hpp"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(Cp437Test, KnownGlyphs) {
  const std::pair<int, const char*> cases[] = {
      {0xC9, "╔"}, {0xBB, "╗"}, {0xC8, "╚"}, {0xBC, "╝"}, {0xCD, "═"}, {0xBA, "║"}, {0xC4, "─"},
      {0xB3, "│"}, {0xB0, "░"}, {0xB1, "▒"}, {0xB2, "▓"}, {0xDB, "█"}, {0x10, "►"}, {0x11, "◄"},
      {0x01, "☺"}, {0x7F, "⌂"}, {0x00, " "}, {0x41, "A"}, {0xE1, "ß"}, {0xFA, "·"}};
  for (auto [code, glyph] : cases)
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(code))), glyph) << code;
}

TEST(Cp437Test, EveryCodeRoundTripsThroughUtf8) {
  for (int code = 1; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(byte)), byte) << code;
  }
}

TEST(Cp437Test, UnknownAndBrokenUtf8BecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp437("a€b"), "a?b");   // no euro sign in code page 437
  EXPECT_EQ(Utf8ToCp437("a\xC3"), "a?");  // truncated sequence
  EXPECT_EQ(Utf8ToCp437("\xFF"
                        "c"),
            "?c");  // not UTF-8 at all
  EXPECT_EQ(Utf8ToCp437("é"), "\x82");
  // A sequence cut short is one '?', and the text after it is kept.
  const std::pair<const char*, const char*> cut[] = {
      {"\xE2"
       "a",
       "?a"},
      {"\xE2\x96"
       "b",
       "?b"},
      {"\xC3"
       "c",
       "?c"},
      {"\xF0\x9F\x98"
       "░",
       "?\xB0"},
  };
  for (auto [text, shown] : cut) EXPECT_EQ(Utf8ToCp437(text), shown) << text;
}

// Host text keeps ASCII and control codes as they are (a tab or ESC in a
// command line is that byte, not the glyph a cell shows for it).
TEST(Cp437Test, HostTextKeepsAsciiAndSpellsTheRestInUtf8) {
  const std::pair<const char*, const char*> cases[] = {
      {"dir /w", "dir /w"},        {"a\tb\x1b\x01\x7f", "a\tb\x1b\x01\x7f"},
      {"caf\x82.txt", "café.txt"}, {"\xC9\xCD\xBB", "╔═╗"},
      {"\xE1\xFE", "ß■"},          {"", ""},
  };
  for (auto [cp437, host] : cases) EXPECT_EQ(Cp437ToHostText(cp437), host) << cp437;
}

}  // namespace
}  // namespace vk
