#pragma once

// Drives the real velkarion binary in a pseudo-terminal and reads its screen
// through a terminal emulator (libvterm), as a user at an 80x25 terminal
// would see it.
//
//   vk::e2e::Program program;                       // starts it, 80x25
//   ASSERT_TRUE(program.WaitForText("Velkarion"));
//   program.Type(vk::e2e::keys::kDown);
//   program.Type("A:\r");
//   EXPECT_EQ(program.Screen().RowText(25), "...");
//   auto status = program.WaitForExit();
//
// Rows and columns are counted from 1, as on the console. Every wait reads
// the program's output while it waits, so the screen is always up to date
// after one returns.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/vga_palette.hpp"

namespace vk::e2e {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;
inline constexpr Duration kDefaultTimeout = 5000ms;

// What the terminal sends for the keys the program reads (xterm forms).
namespace keys {
inline constexpr std::string_view kEnter = "\r", kEsc = "\x1b", kTab = "\t", kBackspace = "\x7f";
inline constexpr std::string_view kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C",
                                  kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H", kEnd = "\x1b[F", kPgUp = "\x1b[5~",
                                  kPgDn = "\x1b[6~", kIns = "\x1b[2~", kDel = "\x1b[3~";
inline constexpr std::string_view kCtrlLeft = "\x1b[1;5D", kCtrlRight = "\x1b[1;5C",
                                  kCtrlEnd = "\x1b[1;5F";
inline constexpr std::string_view kF1 = "\x1bOP", kF2 = "\x1bOQ", kF3 = "\x1bOR", kF4 = "\x1bOS",
                                  kF5 = "\x1b[15~", kF6 = "\x1b[17~", kF7 = "\x1b[18~",
                                  kF8 = "\x1b[19~", kF9 = "\x1b[20~", kF10 = "\x1b[21~",
                                  kF11 = "\x1b[23~", kF12 = "\x1b[24~";
// Alt+letter as terminals send it: Esc, then the letter.
inline std::string Alt(char letter) {
  return std::string("\x1b") + letter;
}
}  // namespace keys

// A terminal colour as the emulator holds it.
struct TermColour {
  bool is_default = false;           // no colour was set (the terminal's own)
  int index = -1;                    // 0-255 when set by index, -1 when set as RGB
  std::uint8_t r = 0, g = 0, b = 0;  // the RGB value (the emulator's palette for indexes)
  friend bool operator==(const TermColour&, const TermColour&) = default;
};

// The console colour number 0-15 a terminal colour shows (from the 16 SGR
// colours, an exact text-palette RGB value, or the xterm colour 16-255 nearest
// to a text-palette colour), or -1 for any other colour.
int PcColour(const TermColour& colour);
// The xterm colours 16-255: the 6x6x6 cube and the grey ramp, as xterm has them.
Rgb XtermRgb(int index);
// The xterm colour 16-255 nearest to `rgb`, found by trying each.
int NearestXterm(Rgb rgb);

struct CellView {
  std::string text;  // the character as UTF-8; a blank for an empty cell
  TermColour foreground, background;
  bool blink = false;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
};

// A libvterm screen fed with bytes: also usable without a program, to check
// what a renderer's output shows.
class VirtualTerminal {
 public:
  explicit VirtualTerminal(int rows = 25, int columns = 80);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void Feed(std::string_view bytes);
  void Resize(int rows, int columns);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // Row `row` as UTF-8, every column, trailing blanks included.
  std::string RowText(int row) const;
  // Columns first..last (inclusive) of a row.
  std::string RowText(int row, int first, int last) const;
  // All rows, joined by newlines.
  std::string ScreenText() const;
  bool Contains(std::string_view text) const;
  CellView Cell(int row, int column) const;
  int CursorRow() const;
  int CursorColumn() const;
  bool CursorVisible() const { return cursor_visible_; }
  // Lines pushed off the top: a program that keeps its picture never scrolls.
  int ScrolledLines() const { return scrolled_lines_; }
  int Bells() const { return bells_; }
  bool AlternateScreenUsed() const { return alternate_screen_used_; }

 private:
  struct Callbacks;
  struct Handle;
  std::unique_ptr<Handle> handle_;
  int rows_, columns_;
  bool cursor_visible_ = true;
  int scrolled_lines_ = 0;
  int bells_ = 0;
  bool alternate_screen_used_ = false;
};

struct LaunchOptions {
  std::vector<std::string> arguments;
  int rows = 25;
  int columns = 80;
  // Set in the program's environment after TERM=xterm-256color and
  // LANG=C.UTF-8, with COLORTERM, NO_COLOR, LC_ALL and LC_CTYPE removed (256
  // colours, UTF-8), e.g. {"COLORTERM", "truecolor"}.
  std::vector<std::pair<std::string, std::string>> environment;
  // Empty: a new temporary directory, removed afterwards.
  std::string working_directory;
  // Run the program as a job under a small job-control shell, so that Ctrl-Z
  // really stops it. When it stops, the shell writes "[job stopped; terminal
  // cooked]" (or "raw") and continues it after a line is typed.
  bool job_control = false;
  // The program's file-size limit in bytes (RLIMIT_FSIZE); negative: inherited.
  long file_size_limit = -1;
  // Start with SIGHUP ignored, as under nohup: a terminal that closes then
  // reaches the program as a failing read instead of a signal.
  bool hangup_ignored = false;
  // Standard error goes to this file instead of the terminal (empty: the terminal).
  std::string errors_to;

  LaunchOptions& FileSizeLimit(long bytes) {
    file_size_limit = bytes;
    return *this;
  }
  LaunchOptions& WithHangupIgnored() {
    hangup_ignored = true;
    return *this;
  }
  LaunchOptions& ErrorsTo(std::string path) {
    errors_to = std::move(path);
    return *this;
  }
  LaunchOptions& WithJobControl() {
    job_control = true;
    return *this;
  }
  LaunchOptions& Arguments(std::vector<std::string> words) {
    arguments = std::move(words);
    return *this;
  }
  LaunchOptions& Environment(std::string name, std::string value) {
    environment.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  LaunchOptions& Size(int terminal_rows, int terminal_columns) {
    rows = terminal_rows;
    columns = terminal_columns;
    return *this;
  }
  LaunchOptions& In(std::string directory) {
    working_directory = std::move(directory);
    return *this;
  }
};

struct ExitStatus {
  bool exited = false;  // ended by itself, with `code`
  int code = -1;
  int signal = 0;  // killed by this signal
};

// The binary, started in a pseudo-terminal of its own.
class Program {
 public:
  explicit Program(LaunchOptions options = {});
  ~Program();  // a program still running is killed
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Sends bytes as typed at the terminal (see keys:: for the special keys).
  void Type(std::string_view bytes);
  // Waits until `text` stands anywhere on the screen; false on timeout.
  bool WaitForText(std::string_view text, Duration timeout = kDefaultTimeout);
  // Waits until row `row` contains `text`.
  bool WaitForRowText(int row, std::string_view text, Duration timeout = kDefaultTimeout);
  bool WaitUntil(const std::function<bool(const VirtualTerminal&)>& ready,
                 Duration timeout = kDefaultTimeout);
  // Reads output until none has come for `quiet` (or `limit` has passed).
  void Settle(Duration quiet = 150ms, Duration limit = 2000ms);
  const VirtualTerminal& Screen() const { return screen_; }

  // The program's end, or nullopt when it is still running after `timeout`.
  // Under job control: the shell's, which ends as the job did.
  std::optional<ExitStatus> WaitForExit(Duration timeout = kDefaultTimeout);
  // Sends a signal to the terminal's foreground process group.
  void Signal(int signal_number);
  // Closes the terminal's master side, as a terminal window closing does;
  // nothing can be typed or read afterwards.
  void CloseTerminal();
  // The terminal changes size (the program gets SIGWINCH).
  void Resize(int rows, int columns);
  // The pseudo-terminal reports this size while the emulated screen keeps
  // its own, as a terminal far larger than can be emulated would.
  void ReportSize(int rows, int columns);
  // The pseudo-terminal echoes and reads lines (ECHO and ICANON), as a shell
  // expects it back.
  bool TerminalCooked() const;
  // Every byte the program has written.
  const std::string& Output() const { return output_; }
  const std::string& WorkingDirectory() const { return working_directory_; }
  // Where the program keeps Menu.dat: velkarion/ under the XDG_CONFIG_HOME
  // the harness gave it (a temporary directory, removed afterwards).
  std::string SettingsDirectory() const { return config_home_ + "/velkarion"; }
  pid_t Pid() const { return pid_; }

  // The binary under test.
  static std::string BinaryPath();

 private:
  // Reads output for up to `wait`; false when nothing came.
  bool Pump(Duration wait);

  VirtualTerminal screen_;
  std::string output_;
  std::string working_directory_;
  bool own_directory_ = false;
  std::string config_home_;
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
};

}  // namespace vk::e2e
