// What of a child's output the emulator is handed, and when.

#include "platform/interpreter/output_feed.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>

namespace vk {
namespace {

std::string Lines(int first, int last) {
  std::string out;
  for (int i = first; i <= last; ++i) out += "line " + std::to_string(i) + "\r\n";
  return out;
}

// An 80x25 emulator stand-in that records what it is handed; its cursor
// answers are given in order (the last one repeats).
struct Recorder {
  explicit Recorder(std::deque<EmulatorCursor> answers)
      : cursors(std::move(answers)),
        feed(
            25, 80, [this](std::string_view bytes) { handed += bytes; },
            [this] {
              ++queries;
              EmulatorCursor cursor = cursors.front();
              if (cursors.size() > 1) cursors.pop_front();
              return cursor;
            }) {}
  void FeedInReads(std::string_view bytes, std::size_t size) {
    for (std::size_t at = 0; at < bytes.size(); at += size) feed.Feed(bytes.substr(at, size));
  }
  std::deque<EmulatorCursor> cursors;
  std::string handed;
  int queries = 0;
  OutputFeed feed;
};

constexpr EmulatorCursor kBottomLeft{24, 0, true};

// 6000 lines from the bottom row leave lines 5977 to 6000 on the top 24 rows
// and the cursor on the empty bottom row: the emulator is handed a cleared
// screen and lines 5976 to 6000 from the top, the last of them printed on
// the bottom row as it was, then scrolled up by the last line feed.
TEST(OutputFeed, AFloodReachesTheEmulatorAsItsLastScreen) {
  Recorder recorder({kBottomLeft});
  recorder.FeedInReads(Lines(1, 6000), 4096);
  recorder.feed.Flush();
  EXPECT_EQ(recorder.handed, "\x1b[2J\x1b[1;1H" + Lines(5976, 6000));
  EXPECT_EQ(recorder.queries, 1);
}

TEST(OutputFeed, OutputNotShortenedIsHandedOverUnchanged) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a flood in a scroll region", "\x1b[5;20r" + Lines(1, 100)},
      {"a flood in origin mode", "\x1b[?6h" + Lines(1, 100)},
      {"a flood without autowrap", "\x1b[?7l" + Lines(1, 100)},
      {"a flood in new-line mode", "\x1b[20h" + Lines(1, 100)},
      {"a flood inside a title string", "\x1b]0;" + Lines(1, 100)},
      {"a flood after a single shift", "\x1bN" + Lines(1, 100)},
      {"too few lines to scroll a screen away", Lines(1, 24)},
  };
  for (const auto& c : cases) {
    Recorder recorder({kBottomLeft});
    recorder.feed.Feed(c.bytes);
    recorder.feed.Flush();
    EXPECT_EQ(recorder.handed, c.bytes) << c.name;
  }
}

// Whether a cursor in the last column waits to wrap is not known, so the
// run begins after the first line end.
TEST(OutputFeed, ARunFromTheLastColumnBeginsAtTheNextLineEnd) {
  Recorder recorder({{24, 79, true}, kBottomLeft});
  recorder.feed.Feed("x" + Lines(1, 100));
  recorder.feed.Flush();
  EXPECT_EQ(recorder.handed, "xline 1\r\x1b[2J\x1b[1;1H" + Lines(76, 100));
  EXPECT_EQ(recorder.queries, 2);
}

// Without carriage returns each row begins where the last one ended: row k
// of "x\n" lines begins in column k, so the last 25 rows from row 36 on are
// drawn from column 37.
TEST(OutputFeed, LinesWithoutCarriageReturnsAreDrawnFromTheirColumn) {
  Recorder recorder({kBottomLeft});
  std::string text;
  for (int i = 0; i < 60; ++i) text += "x\n";
  recorder.feed.Feed(text + "end");
  recorder.feed.Flush();
  std::string rest;
  for (int i = 36; i < 60; ++i) rest += "x\n";
  EXPECT_EQ(recorder.handed, "\x1b[2J\x1b[1;37H" + rest + "end");
}

TEST(OutputFeed, NothingIsShortenedUnderADoubleWidthLine) {
  Recorder recorder({{24, 0, false}});
  recorder.feed.Feed(Lines(1, 100));
  recorder.feed.Flush();
  EXPECT_EQ(recorder.handed, Lines(1, 100));
}

TEST(OutputFeed, WhatWasHeldBackIsHandedOverAtTheFlush) {
  Recorder recorder({kBottomLeft});
  recorder.feed.Feed(Lines(1, 100));
  EXPECT_EQ(recorder.handed, "") << "a run reaching the end of a read is held back";
  recorder.feed.Flush();
  EXPECT_EQ(recorder.handed, "\x1b[2J\x1b[1;1H" + Lines(76, 100));
  recorder.handed.clear();
  recorder.feed.Feed("$ ");
  recorder.feed.Flush();
  EXPECT_EQ(recorder.handed, "$ ");
}

// 2^20 letters without a line end wrap into 13,108 rows, the last of 16
// letters: the last screen begins 24 full rows before it.
TEST(OutputFeed, TextThatOnlyWrapsReachesTheEmulatorAsItsLastScreen) {
  Recorder recorder({kBottomLeft});
  recorder.FeedInReads(std::string(1 << 20, 'y'), 4096);
  recorder.feed.Flush();
  EXPECT_EQ(recorder.handed.size(), 10 + 24 * 80 + 16);
  EXPECT_EQ(recorder.handed, "\x1b[2J\x1b[1;1H" + std::string(24 * 80 + 16, 'y'));
}

// Blank lines after the last letter printed are never dropped (the emulator
// remembers where that letter is), but they are not all held back either.
TEST(OutputFeed, EndlessBlankLinesAreNotAllHeldBack) {
  Recorder recorder({kBottomLeft});
  std::string text = "last words\r\n";
  for (int i = 0; i < 100000; ++i) text += "\r\n";
  recorder.FeedInReads(text, 4096);
  EXPECT_GT(recorder.handed.size(), text.size() / 2);
  recorder.feed.Flush();
  EXPECT_TRUE(recorder.handed == text) << "handed over unchanged";
}

// A character's bytes after a printable continue one text call of the
// emulator; splitting the write there would hand them to another decoder.
TEST(OutputFeed, TextContinuedByAHighByteIsHandedOverInOneWrite) {
  std::vector<std::string> writes;
  OutputFeed feed(
      25, 80, [&writes](std::string_view bytes) { writes.emplace_back(bytes); },
      [] { return kBottomLeft; });
  feed.Feed(Lines(1, 100) + "caf\xc3\xa9");
  feed.Flush();
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back().substr(writes.back().size() - 3), "f\xc3\xa9");
}

}  // namespace
}  // namespace vk
