// The shortened way output reaches the emulator shows exactly the screen the
// emulator shows when it is handed every byte: the same bytes go through a
// terminal of each kind, over the same picture, and the consoles are compared
// cell by cell after every read.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interpreter/terminal_screen.hpp"
#include "support/fakes.hpp"

namespace vk {
namespace {

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// `count` numbered lines, as a program's output reaches a terminal.
std::string Lines(int count, std::string_view text = "line") {
  std::string out;
  for (int i = 1; i <= count; ++i) out += std::string(text) + " " + std::to_string(i) + "\r\n";
  return out;
}

std::string ReadCorpus(const std::string& name) {
  std::ifstream in(std::string(VK_CORPUS_DIR) + "/" + name + ".out", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string_view> Chunks(std::string_view bytes, std::size_t size) {
  std::vector<std::string_view> chunks;
  for (std::size_t at = 0; at < bytes.size(); at += size) chunks.push_back(bytes.substr(at, size));
  return chunks;
}

// One console with a terminal over it.
struct Side {
  explicit Side(TerminalScreen::Emulation emulation) {
    Console& console = fixture.console;
    console.SetColours(14, 1);
    console.ClearScreen();
    for (int row = 1; row <= 24; ++row) {
      console.MoveCursor(row, 1);
      console.SetColours(row % 16, row % 8);
      console.PrintText("picture row " + std::to_string(row) + std::string(40, '\xB1'));
    }
    console.SetColours(7, 0);
    console.MoveCursor(18, 1);
    terminal = std::make_unique<TerminalScreen>(
        console, [](std::string_view) {}, emulation);
  }
  test::ConsoleFixture fixture;
  std::unique_ptr<TerminalScreen> terminal;
};

std::string DescribeCell(const Screen& screen, int row, int column) {
  const Cell cell = screen.At(row, column);
  char text[64];
  std::snprintf(text, sizeof text, "code %d attribute 0x%02X", cell.code, cell.attr);
  return text;
}

::testing::AssertionResult SameScreen(const Screen& expected, const Screen& actual) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= expected.width; ++column) {
      if (expected.At(row, column) == actual.At(row, column)) continue;
      return ::testing::AssertionFailure()
             << "row " << row << " column " << column << ": " << DescribeCell(actual, row, column)
             << ", unshortened " << DescribeCell(expected, row, column)
             << "\n  row:        " << test::RowText(actual, row)
             << "\n  unshortened: " << test::RowText(expected, row);
    }
  }
  if (expected.cursor_row != actual.cursor_row || expected.cursor_column != actual.cursor_column ||
      expected.cursor_visible != actual.cursor_visible) {
    return ::testing::AssertionFailure()
           << "cursor at " << actual.cursor_row << "," << actual.cursor_column
           << (actual.cursor_visible ? "" : " hidden") << ", unshortened at " << expected.cursor_row
           << "," << expected.cursor_column << (expected.cursor_visible ? "" : " hidden");
  }
  return ::testing::AssertionSuccess();
}

// Feeds the chunks to both kinds of terminal, showing the screen after each.
::testing::AssertionResult SameAfterEveryRead(const std::vector<std::string_view>& chunks) {
  Side shortened(TerminalScreen::Emulation::kShortened);
  Side unchanged(TerminalScreen::Emulation::kUnchanged);
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    shortened.terminal->Feed(chunks[i]);
    unchanged.terminal->Feed(chunks[i]);
    shortened.terminal->Present();
    unchanged.terminal->Present();
    ::testing::AssertionResult same =
        SameScreen(unchanged.fixture.console.GetScreen(), shortened.fixture.console.GetScreen());
    if (!same) return same << "\n  after read " << i + 1 << " of " << chunks.size();
  }
  return ::testing::AssertionSuccess();
}

// Output recorded from real programs (corpus/capture_corpus.py), read the
// way the command run reads a pseudo-terminal and in odd sizes.
TEST(ShortenedOutput, RealProgramsShowTheSameScreens) {
  const char* names[] = {"ls_long_colour",  "ls_columns_colour", "seq",           "license_text",
                         "ls_wide_colour",  "less_pages",        "vim_scrolling", "dialog_menu",
                         "dialog_menu_acs", "whiptail_msgbox",   "grep_colour"};
  for (const char* name : names) {
    const std::string output = ReadCorpus(name);
    ASSERT_FALSE(output.empty()) << name;
    for (std::size_t size : {std::size_t{4096}, std::size_t{1000}, std::size_t{97}})
      EXPECT_TRUE(SameAfterEveryRead(Chunks(output, size))) << name << " in reads of " << size;
  }
}

// The states under which plain text is not just printed and scrolled, and
// the ways a stream can leave the emulator in the middle of something.
struct EdgeCase {
  const char* name;
  std::string bytes;
};

std::vector<EdgeCase> EdgeCases() {
  const std::string flood = Lines(40, "flood");
  return {
      {"a full last line waits to wrap through the line feed",
       "\x1b[25;1H" + std::string(80, 'x') + "\n" + "y\r\n" + flood},
      // Here the line that would be cut at is the 20th, just as the cursor
      // reaches the bottom row; a model that wrapped once more would cut a
      // line too early.
      {"a full line mid-screen wraps no further after its line feed",
       "\x1b[3;1H" + std::string(80, 'x') + "\n" + "y\r\n" + Lines(44)},
      {"a full last line late in a flood", flood + std::string(80, 'x') + "\ny\r\n" + Lines(23)},
      {"a flood starting in the last column", "\x1b[25;80Hz" + flood + "tail"},
      {"a flood starting mid-screen", "\x1b[3;10H" + flood},
      {"lines wider than the screen", Repeat(std::string(130, 'w') + "\r\n", 40)},
      {"lines exactly as wide as the screen", Repeat(std::string(80, 'e') + "\r\n", 40)},
      {"line feeds only, as from a program in raw mode", Repeat("raw line\n", 60) + "end"},
      {"carriage returns without line feeds", Repeat("\r50% done", 100) + flood},
      {"blank lines only after a flood", flood + Repeat("\r\n", 40)},
      {"a flood in a scroll region", "\x1b[5;20r\x1b[20;1H" + flood + "\x1b[r" + flood},
      {"a scroll region reset by its full size", "\x1b[2;10r\x1b[1;25r" + flood},
      {"a flood in origin mode", "\x1b[5;20r\x1b[?6h" + flood + "\x1b[?6l\x1b[r" + flood},
      {"a flood without autowrap",
       "\x1b[?7l" + Repeat(std::string(100, 'n') + "\r\n", 40) + "\x1b[?7h" + flood},
      {"autowrap set back by a second argument", "\x1b[?7l\x1b[?25;7h" + flood},
      {"a flood in new-line mode", "\x1b[20h" + Repeat("nl\n", 40) + "\x1b[20l" + flood},
      {"a flood in insert mode", "\x1b[4h" + flood + "\x1b[4l"},
      {"a flood under a double-width line", "\x1b[25;1H\x1b#6wide\r\n" + flood},
      {"a flood with left and right margins", "\x1b[?69h\x1b[10;50s" + flood + "\x1b[?69l" + flood},
      {"a flood in the line-drawing set", "\x1b(0" + Repeat("lqqk x\r\n", 40) + "\x1b(B" + flood},
      {"a flood after shift-out", "\x1b)0\x0e" + flood + "\x0f" + flood},
      {"a single shift before a flood", "\x1bN" + flood},
      {"a flood inside an unclosed title", "\x1b]0;title" + flood + "\x07" + flood},
      {"a flood inside a device control string", "\x1bP1$r" + flood + "\x1b\\" + flood},
      {"a control sequence cancelled midway", "\x1b[3\x18" + flood},
      {"an escape followed by a high byte", "\x1b\xc3\xa9" + flood},
      {"a flood inside a control sequence's arguments", "\x1b[3" + flood + "m" + flood},
      {"a reset before a flood",
       "\x1b[31m\x1b"
       "c" +
           flood},
      {"a soft reset before a flood", "\x1b[5;10r\x1b[!p" + flood},
      {"the alternate screen", "\x1b[?1049h" + flood + "\x1b[?1049l" + flood},
      {"a cursor saved and restored across a flood",
       "\x1b"
       "7" +
           flood +
           "\x1b"
           "8" +
           flood},
      {"a resize request", "\x1b[8;10;40t" + flood},
      {"colours changing between floods", "\x1b[1;33;44m" + flood + "\x1b[0m\x1b[7m" + flood},
      {"a truncated UTF-8 sequence before a flood", "\xe6\x97\r\n" + flood + "\xa5 end"},
      {"an ASCII-led text call ending in half a character", "abc\xe6\r\n" + flood + "\xa5"},
      {"half a character before a flood that ends mid-line", "abc\xe6\r\n" + flood + "tail"},
      {"a character split across the end of a flood", flood +
                                                          "caf\xc3"
                                                          "\xa9\r\n" +
                                                          flood},
      {"half a character ending a flood's last line", flood + "caf\xc3\r\n" + Lines(3)},
      {"invalid UTF-8 in a flood",
       Repeat("ok \xff\xfe \xc0\xaf \xed\xa0\x80 \x80\xbf\r\n", 30) + flood},
      {"wide characters at the last column", "\x1b[25;79H\xe6\x97\xa5\xe6\x9c\xac" + flood},
      {"wide characters in a flood", Repeat("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e text\r\n", 40)},
      {"a combining mark after a flood", flood + "e\xcc\x81" + flood + "e"},
      {"a combining mark continuing a flood's last letter", flood + "x" + "\xcc\x81"},
      {"a combining mark reaching back over blank lines",
       flood + Repeat("\r\n", 30) + "\x1b[25;9H\xcc\x81"},
      {"cursor movements between floods", flood + "\x1b[10A\x1b[5Cup" + flood + "\x1b[H" + flood},
      {"erasures between floods", flood + "\x1b[2J" + flood + "\x1b[1;1H\x1b[K" + flood},
      {"NUL and DEL in a flood", Repeat("a\x00"
                                        "b\x7f"
                                        "c\r\n",
                                        40)},
      {"tabs and backspaces in a flood", Repeat("a\tb\bc\r\n", 40)},
  };
}

TEST(ShortenedOutput, EdgeCasesShowTheSameScreens) {
  for (const EdgeCase& edge : EdgeCases()) {
    for (std::size_t size : {std::size_t{4096}, std::size_t{64}, std::size_t{7}, std::size_t{1}})
      EXPECT_TRUE(SameAfterEveryRead(Chunks(edge.bytes, size)))
          << edge.name << ", in reads of " << size;
  }
}

// A read may end anywhere: inside a sequence, a character or a run.
TEST(ShortenedOutput, EveryPlaceOneReadEndsAndTheNextBeginsShowsTheSameScreen) {
  const std::string inputs[] = {
      "\x1b[32mgreen\x1b[0m\r\n" + Lines(30, "row") + "caf\xc3\xa9 \xe6\x97\xa5\r\n" +
          Lines(30, "more") + "\x1b[5;20r" + Lines(5) + "\x1b[r\x1b[1;31mred",
      "\xe6\x97" + Lines(28) + "\xa5\xff" + Lines(28) + "\x1b]0;t\x07" + "end",
      ReadCorpus("dialog_menu_acs").substr(0, 1500),  // its line-drawing set and boxes
  };
  for (const std::string& input : inputs) {
    ASSERT_FALSE(input.empty());
    for (std::size_t split = 1; split < input.size(); ++split) {
      const std::string_view bytes = input;
      ASSERT_TRUE(SameAfterEveryRead({bytes.substr(0, split), bytes.substr(split)}))
          << "split after byte " << split << " of " << input.size();
    }
  }
}

// Random streams of pieces of terminal output, read in random sizes.
std::string RandomStream(std::mt19937& random) {
  const std::vector<std::string> pieces = {"\x1b[0m",
                                           "\x1b[1;31m",
                                           "\x1b[38;5;202m",
                                           "\x1b[48;2;10;200;30m",
                                           "\x1b[7m",
                                           "\x1b[H",
                                           "\x1b[25;1H",
                                           "\x1b[12;40H",
                                           "\x1b[25;80H",
                                           "\x1b[5A",
                                           "\x1b[3B",
                                           "\x1b[2J",
                                           "\x1b[K",
                                           "\x1b[L",
                                           "\x1b[M",
                                           "\x1b[4@",
                                           "\x1b[2P",
                                           "\x1b[S",
                                           "\x1b[T",
                                           "\x1b[3;15r",
                                           "\x1b[r",
                                           "\x1b[?6h",
                                           "\x1b[?6l",
                                           "\x1b[?7l",
                                           "\x1b[?7h",
                                           "\x1b[20h",
                                           "\x1b[20l",
                                           "\x1b[4h",
                                           "\x1b[4l",
                                           "\x1b#6",
                                           "\x1b#3",
                                           "\x1b#5",
                                           "\x1b(0",
                                           "\x1b(B",
                                           "\x0e",
                                           "\x0f",
                                           "\x1b"
                                           "7",
                                           "\x1b"
                                           "8",
                                           "\x1b[?1049h",
                                           "\x1b[?1049l",
                                           "\x1b]2;x",
                                           "\x07",
                                           "\x1b\\",
                                           "\x1bM",
                                           "\x1b"
                                           "D",
                                           "\x1b"
                                           "E",
                                           "\x18",
                                           "\t",
                                           "\b",
                                           "\xc3\xa9",
                                           "\xe6\x97\xa5",
                                           "\xf0\x9f\x98\x80",
                                           "\xcc\x81",
                                           "\xc3",
                                           "\xa9",
                                           "\xff",
                                           "\xe2\x94",
                                           "\r",
                                           "\n",
                                           "\r\n",
                                           std::string(79, 'a'),
                                           std::string(80, 'b'),
                                           std::string(81, 'c'),
                                           "short",
                                           Lines(30),
                                           Lines(60, "x"),
                                           Repeat(std::string(100, 'w') + "\r\n", 30)};
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> count(10, 80);
  std::string stream;
  for (int n = count(random); n > 0; --n) stream += pieces[pick(random)];
  return stream;
}

TEST(ShortenedOutput, RandomStreamsShowTheSameScreens) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    const std::string stream = RandomStream(random);
    std::uniform_int_distribution<std::size_t> size(1, 3000);
    std::vector<std::string_view> chunks;
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t take = std::min(size(random), stream.size() - at);
      chunks.push_back(std::string_view(stream).substr(at, take));
      at += take;
    }
    ASSERT_TRUE(SameAfterEveryRead(chunks)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace vk
