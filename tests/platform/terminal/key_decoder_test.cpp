#include "platform/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "console/keys.hpp"

namespace vk {
namespace {

std::string Char(int code) {
  return std::string(1, static_cast<char>(code));
}

struct DecodeCase {
  std::string_view term;
  std::string bytes;
  std::vector<std::string> keys;
};

TEST(KeyDecoderTest, MapsTerminalBytesOntoPcKeys) {
  const DecodeCase cases[] = {
      // Cursor keys in normal and application mode; the editing block.
      {"xterm",
       "\x1b[A\x1bOB\x1b[C\x1bOD",
       {ExtendedKey(72), ExtendedKey(80), ExtendedKey(77), ExtendedKey(75)}},
      {"xterm",
       "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1bOH\x1bOF",
       {ExtendedKey(71), ExtendedKey(79), ExtendedKey(71), ExtendedKey(79), ExtendedKey(71),
        ExtendedKey(79)}},
      {"xterm",
       "\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
       {ExtendedKey(73), ExtendedKey(81), ExtendedKey(82), ExtendedKey(83)}},
      // Function keys, with Shift (also as F13-F24), Ctrl and Alt.
      {"xterm",
       "\x1bOP\x1bOS\x1b[15~\x1b[21~\x1b[23~\x1b[24~",
       {ExtendedKey(59), ExtendedKey(62), ExtendedKey(63), ExtendedKey(68), ExtendedKey(133),
        ExtendedKey(134)}},
      {"xterm",
       "\x1b[1;2P\x1b[1;5P\x1b[1;3P\x1b[24;2~",
       {ExtendedKey(84), ExtendedKey(94), ExtendedKey(104), ExtendedKey(136)}},
      {"linux",
       "\x1b[[A\x1b[[E\x1b[1~\x1b[4~",
       {ExtendedKey(59), ExtendedKey(63), ExtendedKey(71), ExtendedKey(79)}},
      // Ctrl and Alt on the cursor keys.
      {"xterm",
       "\x1b[1;5D\x1b[1;5C\x1b[1;5F\x1b[1;5H\x1b[1;3A",
       {ExtendedKey(115), ExtendedKey(116), ExtendedKey(117), ExtendedKey(119), ExtendedKey(152)}},
      // Alt+letters by keyboard row, either case; Alt+digit.
      {"xterm",
       "\x1bq\x1bp\x1b"
       "a\x1bL\x1bz\x1bm\x1b"
       "1",
       {ExtendedKey(16), ExtendedKey(25), ExtendedKey(30), ExtendedKey(38), ExtendedKey(44),
        ExtendedKey(50), ExtendedKey(120)}},
      // The erase key either way, Enter either way, Tab and Shift+Tab.
      {"xterm",
       "\x7f\x08\r\n\t\x1b[Z",
       {Char(8), Char(8), Char(13), Char(13), Char(9), ExtendedKey(15)}},
      {"dumb", "\x7f\x08", {Char(8), Char(8)}},
      // Control characters stay what they are.
      {"xterm", "\x01\x1a\x1c", {Char(1), Char(26), Char(28)}},
      {"xterm", std::string("\0", 1), {ExtendedKey(3)}},
      // Typed UTF-8 in code page 437; what it lacks becomes '?'.
      {"xterm",
       "a\xc3\xa9\xc2\xbd\xe2\x96\x91\xe3\x82\xa2",
       {"a", Char(130), Char(171), Char(176), "?"}},
      // A lone Esc at the end of a burst, and Esc before Esc.
      {"xterm", "x\x1b", {"x", Char(27)}},
      // Malformed sequences that crash or mislead libtermkey give no key.
      {"xterm", "\x1b[ Ra\x1b[1\"Ab", {"a", "b"}},
      {"xterm", "\x1b[~c\x1b[?ud", {"c", "d"}},
      // Bytes that are not UTF-8 are dropped, an 8-bit CSI (0x9B) too.
      {"xterm",
       "\x1b\x90[ S\x9b\"R\xbf"
       "e",
       {"\"", "R", "e"}},
      // Esc before a sequence is Alt on it, as terminals send Alt+key.
      {"xterm", "\x1b\x1b[A", {ExtendedKey(152)}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(std::string(c.term) + ": " + c.bytes);
    EXPECT_EQ(DecodeKeys(c.bytes, c.term), c.keys);
  }
}

// Whatever arrives, every key is one character other than NUL, or NUL and a
// scan code: a lone NUL would be taken for half of an extended key.
TEST(KeyDecoderTest, AnyBytesGiveOnlyWellFormedKeys) {
  std::mt19937 random(1996);
  std::uniform_int_distribution<int> byte(0, 255), length(1, 24), pick(0, 3);
  const std::string_view kPieces[] = {"\x1b", "[", "O", "1;",   "5",     "~",    " ",
                                      "\"",   "?", "u", "\x9b", "\x1b]", "\x1bP"};
  KeyDecoder decoder("xterm");
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    for (int n = length(random); n > 0; --n) {
      if (pick(random) == 0)
        bytes += kPieces[static_cast<std::size_t>(byte(random)) % std::size(kPieces)];
      else
        bytes += static_cast<char>(byte(random));
    }
    decoder.Push(bytes);
    while (auto key = decoder.Next(/*force=*/true)) {
      bool ordinary = key->size() == 1 && (*key)[0] != '\0';
      ASSERT_TRUE(ordinary || (IsExtendedKey(*key) && (*key)[1] != '\0'))
          << testing::PrintToString(bytes) << " gave " << testing::PrintToString(*key);
    }
  }
}

TEST(KeyDecoderTest, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder("xterm");
  decoder.Push("\x1b[1;");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_TRUE(decoder.Incomplete());
  decoder.Push("5D");
  EXPECT_EQ(decoder.Next(), ExtendedKey(115));
  EXPECT_FALSE(decoder.Incomplete());
  EXPECT_EQ(decoder.Next(), std::nullopt);
  decoder.Push("\xc3");  // the first half of é
  EXPECT_EQ(decoder.Next(/*force=*/true), std::nullopt);
  decoder.Push("\xa9");
  EXPECT_EQ(decoder.Next(), Char(130));
}

TEST(KeyDecoderTest, ForcingResolvesAHeldEscOnly) {
  KeyDecoder decoder("xterm");
  decoder.Push("\x1b");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_EQ(decoder.Next(/*force=*/true), Char(27));
  EXPECT_EQ(decoder.Next(/*force=*/true), std::nullopt);
  decoder.Push("b");
  EXPECT_EQ(decoder.Next(/*force=*/true), "b");
}

}  // namespace
}  // namespace vk
