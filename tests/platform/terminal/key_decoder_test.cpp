#include "platform/terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "console/key_table.hpp"
#include "console/keys.hpp"
#include "platform/terminal/terminfo.hpp"

namespace vk {
namespace {

std::string Char(int code) {
  return std::string(1, static_cast<char>(code));
}
std::string X(int scan_code) {
  return ExtendedKey(scan_code);
}
std::vector<std::string> Repeat(const std::string& key, int times) {
  return std::vector<std::string>(static_cast<std::size_t>(times), key);
}

struct DecodeCase {
  std::string bytes;
  std::vector<std::string> keys;
};

void ExpectDecodes(const std::vector<DecodeCase>& cases, const Terminfo& terminfo = {}) {
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(DecodeKeys(c.bytes, terminfo), c.keys);
  }
}

// What xterm and the terminals that follow it send, read without any
// terminfo entry.
TEST(KeyDecoderTest, ReadsTheXtermFormsAsPcKeys) {
  ExpectDecodes({
      // Cursor keys, normal and application mode; the editing block.
      {"\x1b[A\x1bOB\x1b[C\x1bOD", {X(72), X(80), X(77), X(75)}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
       {X(71), X(79), X(71), X(79), X(71), X(79), X(71), X(79)}},
      {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {X(73), X(81), X(82), X(83)}},
      // Function keys alone.
      {"\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~",
       {X(59), X(60), X(61), X(62), X(63), X(64), X(68), X(133), X(134)}},
      // With Shift, Ctrl and Alt; Meta counts as Alt; Ctrl+Shift as Ctrl.
      {"\x1b[1;2P\x1b[1;5P\x1b[1;3P\x1b[15;5~\x1b[24;2~\x1b[23;3~\x1bO5Q",
       {X(84), X(94), X(104), X(98), X(136), X(139), X(95)}},
      {"\x1b[1;5D\x1b[1;5C\x1b[1;5F\x1b[1;5H\x1b[1;3A\x1b[1;9B\x1b[1;6A\x1b[1;2A",
       {X(115), X(116), X(117), X(119), X(152), X(160), X(141), X(72)}},
      {"\x1b[3;5~\x1b[5;3~\x1b[2;2~\x1b[6;5~", {X(147), X(153), X(82), X(118)}},
      // The keypad's middle key; Shift+Tab; the keypad in application mode.
      {"\x1b[E\x1bOE\x1b[1;5E\x1b[Z\x1b[1;5Z", {X(76), X(76), X(143), X(15), X(148)}},
      {"\x1bOp\x1bOy\x1bOk\x1bOM\x1bOn\x1bO5m", {"0", "9", "+", "\r", ".", X(142)}},
      // Alt as ESC before the key.
      {"\x1bq\x1bp\x1b"
       "a\x1bL\x1bz\x1bm\x1b"
       "1\x1b-\x1b=",
       {X(16), X(25), X(30), X(38), X(44), X(50), X(120), X(130), X(131)}},
      {"\x1b\x7f\x1b\r\x1b\t\x1b\x1b[A\x1b ", {X(14), X(28), X(165), X(152), " "}},
      // ESC and the first byte of a sequence, when nothing follows: Alt+[, Alt+O.
      {"\x1b[", {X(26)}},
      {"\x1bO", {X(24)}},
      {"\x1b\x1b", {X(1)}},
      {"x\x1b", {"x", Char(27)}},
      // Control bytes: the erase key either way, Ctrl+J, Ctrl+@ as on the PC.
      {"\x7f\x08\r\n\t", {Char(8), Char(8), Char(13), Char(10), Char(9)}},
      {std::string("\0\x01\x1a\x1c\x1e", 5), {X(3), Char(1), Char(26), Char(28), Char(30)}},
  });
}

// CSI u (fixterms, kitty) and xterm's modifyOtherKeys: a character code and
// xterm's modifier, so that Ctrl and Alt reach keys the plain forms cannot.
TEST(KeyDecoderTest, ReadsCharactersWithModifiers) {
  ExpectDecodes({
      {"\x1b[97;5u\x1b[97;3u\x1b[97;2u\x1b[65u", {Char(1), X(30), "A", "A"}},
      {"\x1b[27;5;97~\x1b[27;3;49~\x1b[27;2;49~", {Char(1), X(120), "!"}},
      {"\x1b[13;3u\x1b[127;5u\x1b[9;5u\x1b[27u\x1b[50;5u",
       {X(28), Char(127), X(148), Char(27), X(3)}},
      // The keypad's own codes; the Pause key with Ctrl is Ctrl+Break.
      {"\x1b[57412;5u\x1b[57399u\x1b[57414u\x1b[57362;5u",
       {X(142), "0", "\r", std::string(2, '\0')}},
      // é is typed as itself; Ctrl or Alt on it make no PC key; releases are no presses.
      {"\x1b[233u\x1b[233;2u\x1b[233;5u\x1b[97;5:3u\x1b[97;5:2u", {Char(130), Char(130), Char(1)}},
      // Ctrl+1 has no key on the PC.
      {"\x1b[49;5u", {}},
  });
}

// A terminal whose entry names other strings than xterm's is read as it says.
TEST(KeyDecoderTest, ReadsTheKeyStringsOfTheTerminalsEntry) {
  Terminfo console;  // as the Linux console's entry has them
  console.strings = {{"kf1", "\x1b[[A"},
                     {"kf5", "\x1b[[E"},
                     {"kcbt", "\x1b\t"},
                     {"khome", "\x1b[1~"},
                     {"kf13", "\x1b[25~"}};
  ExpectDecodes({{"\x1b[[A\x1b[[E\x1b\t\x1b[1~\x1b[4~\x1b[25~\x1b[G",
                  {X(59), X(63), X(15), X(71), X(79), X(84), X(76)}}},
                console);
  Terminfo rxvt;
  rxvt.strings = {
      {"kIC", "\x1b[2$"}, {"kLFT", "\x1b[d"}, {"kUP5", "\x1bOa"}, {"kf37", "\x1b[1;6P"}};
  ExpectDecodes({{"\x1b[2$\x1b[d\x1bOa\x1b[1;6P\x1b[A", {X(82), X(75), X(141), X(94), X(72)}}},
                rxvt);
}

// Inputs that crashed the program or misread keys: each makes no key, and
// the key after it is read as it was typed.
TEST(KeyDecoderTest, MalformedAndUnknownSequencesAreDroppedWhole) {
  const std::string kSixteenSemicolons(16, ';');
  const std::vector<std::string> inputs = {
      "\x1b[18446744073709000000u",     // a number past 64 bits
      "\x1b[569896673:634:260475103u",  // numbers joined by ':'
      "\x1b[=A",
      "\x1b[<A",
      "\x1b[>A",
      "\x1b[?A",  // private markers before a cursor key
      "\x1b[" + kSixteenSemicolons + "5A",
      "\x1b[" + kSixteenSemicolons + "5~",
      "\x1bP1$r0m\x1b\\",              // a device control string
      "\x1b]11;rgb:0000/0000/0000\a",  // an operating system command
      "\x1b[ R",
      "\x1b[1\"A",
      "\x1b[1;5 ~",  // intermediate bytes
      "\x1b[99~",
      "\x1b[1;5X",
      "\x1b[I",
      "\x1b[O",
      "\x1b[<0;10;5M",  // no key
      "\x1b[~",
      "\x1b[?u",
      "\x1b[;5u",
      "\x1b[1;999A",
      "\x1b[201~",  // a paste's end outside a paste
      "\xc0\xaf",
      "\xed\xa0\x80",
      "\xff",
      "\x9b",
      "\xe2\x98\xba",  // not UTF-8; ☺, a control
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(testing::PrintToString(input));
    EXPECT_EQ(DecodeKeys(input + "z", {}), std::vector<std::string>{"z"});
  }
  // A control byte breaks a sequence off; it is read itself.
  ExpectDecodes({{"\x1b[1;\r", {"\r"}}, {"\xe2\x96z", {"z"}}});
}

// Runs of ESC: each pair is Alt+Esc, so none of them lasts beyond its pair.
TEST(KeyDecoderTest, LongRunsOfEscStayPairs) {
  ExpectDecodes({{std::string(1000, '\x1b') + "e",
                  [] {
                    std::vector<std::string> keys = Repeat(X(1), 500);
                    keys.push_back("e");
                    return keys;
                  }()},
                 {std::string(1001, '\x1b') + "e", [] {
                    std::vector<std::string> keys = Repeat(X(1), 500);
                    keys.push_back(X(18));  // Alt+E
                    return keys;
                  }()}});
}

// Sequences and strings longer than any key are not held: dropped as they
// come, up to their end, without a key from their middle.
TEST(KeyDecoderTest, OverlongSequencesAreDroppedAsTheyArrive) {
  const std::pair<std::string, std::string> sequences[] = {
      {"\x1b[", "A"},
      {"\x1bP", "\x1b\\"},
      {"\x1b]", "\a"},
  };
  for (const auto& [start, end] : sequences) {
    SCOPED_TRACE(testing::PrintToString(start));
    KeyDecoder decoder(Terminfo{});
    decoder.Push(start);
    for (int piece = 0; piece < 200; ++piece) {
      decoder.Push(std::string(100, '1'));
      ASSERT_EQ(decoder.Next(), std::nullopt);
    }
    decoder.Push(end + "x");
    EXPECT_EQ(decoder.Next(), "x");
  }
}

TEST(KeyDecoderTest, TypedUtf8IsCodePage437) {
  ExpectDecodes({
      {"a\xc3\xa9\xc2\xbd\xe2\x96\x91\xe2\x95\x94\xc2\xa0",
       {"a", Char(130), Char(171), Char(176), Char(201), Char(255)}},
      // No code page 437 character: dropped (ア), and so are glyphs of the controls (♪).
      {"\xe3\x82\xa2\xe2\x99\xaa\xf0\x9f\x98\x80"
       "b",
       {"b"}},
  });
}

TEST(KeyDecoderTest, PastedBytesAreTypedCharacters) {
  ExpectDecodes({
      {"\x1b[200~a\x1b[Bq\r\n\x03z\xc3\xa9\n\tw\x1b[201~\x1b[B",
       {"a", "[", "B", "q", "\r", "z", Char(130), "\r", "\t", "w", X(80)}},
      {"\x1b[200~\r\r\x1b[201~", {"\r", "\r"}},
  });
  // Split across reads, the paste's end is still its end.
  KeyDecoder decoder(Terminfo{});
  decoder.Push("\x1b[200~ab\x1b[20");
  EXPECT_EQ(decoder.Next(), "a");
  EXPECT_EQ(decoder.Next(), "b");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_TRUE(decoder.Incomplete());
  decoder.Push("1~\x1b[A");
  EXPECT_EQ(decoder.Next(), X(72));
  // A paste whose end never comes ends when the input pauses.
  decoder.Push("\x1b[200~c");
  EXPECT_EQ(decoder.Next(), "c");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_TRUE(decoder.Incomplete());
  EXPECT_EQ(decoder.Next(/*force=*/true), std::nullopt);
  EXPECT_FALSE(decoder.Incomplete());
  decoder.Push("\x1b[B");
  EXPECT_EQ(decoder.Next(), X(80));
}

TEST(KeyDecoderTest, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder(Terminfo{});
  decoder.Push("\x1b[1;");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_TRUE(decoder.Incomplete());
  decoder.Push("5D");
  EXPECT_EQ(decoder.Next(), X(115));
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_FALSE(decoder.Incomplete());
  decoder.Push("\xc3");  // the first half of é
  EXPECT_EQ(decoder.Next(), std::nullopt);
  decoder.Push("\xa9");
  EXPECT_EQ(decoder.Next(), Char(130));
}

// A lone Esc settled by the pause leaves nothing behind: what is typed next
// is read afresh ("[1 abc" once came out as "[1ybc").
TEST(KeyDecoderTest, LoneEscSettledByThePauseLeavesNothingBehind) {
  KeyDecoder decoder(Terminfo{});
  decoder.Push("\x1b");
  EXPECT_EQ(decoder.Next(), std::nullopt);
  EXPECT_TRUE(decoder.Incomplete());
  EXPECT_EQ(decoder.Next(/*force=*/true), Char(27));
  EXPECT_FALSE(decoder.Incomplete());
  decoder.Push("[1 abc");
  std::vector<std::string> keys;
  while (auto key = decoder.Next()) keys.push_back(*key);
  EXPECT_EQ(keys, (std::vector<std::string>{"[", "1", " ", "a", "b", "c"}));
}

// Whatever arrives, in whatever pieces, every key is a key text of the PC
// keyboard: a character other than NUL, or NUL and a scan code the keyboard
// gives. A lone NUL would be taken for half of an extended key.
TEST(KeyDecoderTest, AnyBytesGiveOnlyKeysOfThePcKeyboard) {
  std::mt19937 random(1996);
  std::uniform_int_distribution<int> byte(0, 255), length(1, 24), pick(0, 3);
  const std::string_view kPieces[] = {
      "\x1b", "[",     "O",     "1;",  "5", "~",         " ",         "\"",   "?",       "u",
      "\x9b", "\x1b]", "\x1bP", "27;", ":", "\x1b[200~", "\x1b[201~", "\xc3", "\xe2\x96"};
  Terminfo terminfo;
  terminfo.strings = {{"kf1", "\x1b[[A"}, {"kIC", "\x1b[2$"}};
  KeyDecoder decoder(terminfo);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    for (int n = length(random); n > 0; --n) {
      if (pick(random) == 0)
        bytes += kPieces[static_cast<std::size_t>(byte(random)) % std::size(kPieces)];
      else
        bytes += static_cast<char>(byte(random));
    }
    decoder.Push(bytes);
    while (auto key = decoder.Next(/*force=*/pick(random) == 0)) {
      const bool character = key->size() == 1 && (*key)[0] != '\0';
      ASSERT_TRUE(character || (IsExtendedKey(*key) && FindKeyPress(*key)))
          << testing::PrintToString(bytes) << " gave " << testing::PrintToString(*key);
    }
  }
}

}  // namespace
}  // namespace vk
