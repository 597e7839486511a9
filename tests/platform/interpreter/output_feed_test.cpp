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

// 6000 lines from the bottom row: the 24 lines above the cursor at the end
// are the last 24 printed, so the emulator is handed the cursor's place at
// the start of a line, the line feed that made room for line 5977, and the
// rest from there.
TEST(OutputFeed, AFloodReachesTheEmulatorAsItsLastScreen) {
  Recorder recorder({kBottomLeft});
  recorder.FeedInReads(Lines(1, 6000), 4096);
  recorder.feed.Flush();
  EXPECT_EQ(recorder.handed, "\x1b[25;1H\n" + Lines(5977, 6000));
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
  EXPECT_EQ(recorder.handed, "xline 1\r\x1b[25;1H\n" + Lines(77, 100));
  EXPECT_EQ(recorder.queries, 2);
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
  EXPECT_EQ(recorder.handed, "\x1b[25;1H\n" + Lines(77, 100));
  recorder.handed.clear();
  recorder.feed.Feed("$ ");
  recorder.feed.Flush();
  EXPECT_EQ(recorder.handed, "$ ");
}

// A child printing without line ends does not make the feed hold all it wrote.
TEST(OutputFeed, EndlessTextWithoutLineEndsIsNotAllHeldBack) {
  Recorder recorder({kBottomLeft});
  const std::string text(1 << 20, 'y');
  recorder.FeedInReads(text, 4096);
  EXPECT_GT(recorder.handed.size(), text.size() / 2);
  recorder.feed.Flush();
  EXPECT_EQ(recorder.handed, text);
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
