#include "e2e/harness.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "console/cp437.hpp"
#include "console/vga_palette.hpp"

#ifndef VK_E2E_BINARY
#error "VK_E2E_BINARY must name the binary under test"
#endif

namespace vk::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// SGR colour n (0-7) is PC colour kPcOfSgr[n]: the two number blue and red the other way round.
constexpr std::array<int, 8> kPcOfSgr{0, 4, 2, 6, 1, 5, 3, 7};

TermColour ToTermColour(const VTermScreen* screen, VTermColor colour) {
  TermColour result;
  result.is_default = VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour);
  if (VTERM_COLOR_IS_INDEXED(&colour)) result.index = colour.indexed.idx;
  vterm_screen_convert_color_to_rgb(screen, &colour);
  result.r = colour.rgb.red;
  result.g = colour.rgb.green;
  result.b = colour.rgb.blue;
  return result;
}

// In the child of forkpty: acts as a job-control shell for one job, the
// program in a process group of its own. When the job stops, it says whether
// the terminal was given back cooked, waits for a line (the user's "fg"),
// and continues the job. Ends as the job ended.
[[noreturn]] void RunAsJob(char** argv) {
  ::signal(SIGTTOU, SIG_IGN);
  pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(STDIN_FILENO, ::getpid());
    ::signal(SIGTTOU, SIG_DFL);
    ::execv(argv[0], argv);
    ::_exit(127);
  }
  ::setpgid(job, job);
  ::tcsetpgrp(STDIN_FILENO, job);
  for (;;) {
    int raw = 0;
    if (::waitpid(job, &raw, WUNTRACED) < 0) ::_exit(125);
    if (WIFEXITED(raw)) ::_exit(WEXITSTATUS(raw));
    if (WIFSIGNALED(raw)) {
      ::signal(WTERMSIG(raw), SIG_DFL);
      ::raise(WTERMSIG(raw));
      ::_exit(128 + WTERMSIG(raw));
    }
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    termios settings{};
    ::tcgetattr(STDIN_FILENO, &settings);
    bool cooked = (settings.c_lflag & (ECHO | ICANON)) == (ECHO | ICANON);
    std::string_view note =
        cooked ? "\r\n[job stopped; terminal cooked]\r\n" : "\r\n[job stopped; terminal raw]\r\n";
    (void)::write(STDOUT_FILENO, note.data(), note.size());
    char line[64];
    (void)::read(STDIN_FILENO, line, sizeof line);
    ::tcsetpgrp(STDIN_FILENO, job);
    ::kill(-job, SIGCONT);
  }
}

}  // namespace

Rgb XtermRgb(int index) {
  static constexpr std::array<std::uint8_t, 6> kLevels{0, 95, 135, 175, 215, 255};
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {kLevels[static_cast<std::size_t>(cube / 36)],
          kLevels[static_cast<std::size_t>(cube / 6 % 6)],
          kLevels[static_cast<std::size_t>(cube % 6)]};
}

int NearestXterm(Rgb rgb) {
  int best = 16, best_distance = 1 << 30;
  for (int index = 16; index < 256; ++index) {
    const Rgb x = XtermRgb(index);
    const int dr = x.r - rgb.r, dg = x.g - rgb.g, db = x.b - rgb.b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) best = index, best_distance = distance;
  }
  return best;
}

int PcColour(const TermColour& colour) {
  if (colour.is_default) return -1;
  if (colour.index >= 16) {
    for (int pc = 0; pc < 16; ++pc)
      if (NearestXterm(TextPalette()[static_cast<std::size_t>(pc)]) == colour.index) return pc;
    return -1;
  }
  if (colour.index >= 0)
    return kPcOfSgr[static_cast<std::size_t>(colour.index % 8)] + (colour.index >= 8 ? 8 : 0);
  for (int pc = 0; pc < 16; ++pc) {
    Rgb rgb = TextPalette()[static_cast<std::size_t>(pc)];
    if (rgb.r == colour.r && rgb.g == colour.g && rgb.b == colour.b) return pc;
  }
  return -1;
}

// ---- VirtualTerminal ----

struct VirtualTerminal::Handle {
  VTerm* vterm = nullptr;
  VTermScreen* screen = nullptr;
  VTermScreenCallbacks callbacks{};
};

struct VirtualTerminal::Callbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VirtualTerminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN && value->boolean) self->alternate_screen_used_ = true;
    return 1;
  }
  static int Bell(void* user) {
    ++static_cast<VirtualTerminal*>(user)->bells_;
    return 1;
  }
  static int PushLine(int, const VTermScreenCell*, void* user) {
    ++static_cast<VirtualTerminal*>(user)->scrolled_lines_;
    return 1;
  }
};

VirtualTerminal::VirtualTerminal(int rows, int columns)
    : handle_(std::make_unique<Handle>()), rows_(rows), columns_(columns) {
  handle_->vterm = vterm_new(rows, columns);
  vterm_set_utf8(handle_->vterm, 1);
  handle_->screen = vterm_obtain_screen(handle_->vterm);
  handle_->callbacks.settermprop = Callbacks::SetTermProp;
  handle_->callbacks.bell = Callbacks::Bell;
  handle_->callbacks.sb_pushline = Callbacks::PushLine;
  vterm_screen_set_callbacks(handle_->screen, &handle_->callbacks, this);
  vterm_screen_enable_altscreen(handle_->screen, 1);
  vterm_screen_reset(handle_->screen, 1);
}

VirtualTerminal::~VirtualTerminal() {
  vterm_free(handle_->vterm);
}

void VirtualTerminal::Feed(std::string_view bytes) {
  vterm_input_write(handle_->vterm, bytes.data(), bytes.size());
  vterm_screen_flush_damage(handle_->screen);
  // Answers to queries are not wanted.
  char discard[256];
  while (vterm_output_read(handle_->vterm, discard, sizeof discard) > 0) {
  }
}

void VirtualTerminal::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(handle_->vterm, rows, columns);
  vterm_screen_flush_damage(handle_->screen);
}

CellView VirtualTerminal::Cell(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > columns_)
    throw std::out_of_range("cell outside the terminal");
  VTermScreenCell cell{};
  vterm_screen_get_cell(handle_->screen, VTermPos{row - 1, column - 1}, &cell);
  CellView view;
  if (cell.chars[0] == 0) view.text.push_back(' ');
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
    AppendUtf8(view.text, cell.chars[i]);
  view.foreground = ToTermColour(handle_->screen, cell.fg);
  view.background = ToTermColour(handle_->screen, cell.bg);
  view.blink = cell.attrs.blink != 0;
  view.bold = cell.attrs.bold != 0;
  view.underline = cell.attrs.underline != 0;
  view.reverse = cell.attrs.reverse != 0;
  return view;
}

std::string VirtualTerminal::RowText(int row, int first, int last) const {
  std::string text;
  for (int column = first; column <= last; ++column) text += Cell(row, column).text;
  return text;
}

std::string VirtualTerminal::RowText(int row) const {
  return RowText(row, 1, columns_);
}

std::string VirtualTerminal::ScreenText() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) {
    if (row > 1) text += '\n';
    text += RowText(row);
  }
  return text;
}

bool VirtualTerminal::Contains(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row)
    if (RowText(row).find(text) != std::string::npos) return true;
  return false;
}

int VirtualTerminal::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(handle_->vterm), &pos);
  return pos.row + 1;
}

int VirtualTerminal::CursorColumn() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(handle_->vterm), &pos);
  return pos.col + 1;
}

// ---- Program ----

std::string Program::BinaryPath() {
  // VK_E2E_BINARY in the environment names another build to drive (an older
  // one, to see a test fail before a change).
  const char* chosen = std::getenv("VK_E2E_BINARY");
  return chosen != nullptr && *chosen != '\0' ? chosen : VK_E2E_BINARY;
}

Program::Program(LaunchOptions options) : screen_(options.rows, options.columns) {
  working_directory_ = options.working_directory;
  if (working_directory_.empty()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velkarion-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    working_directory_ = pattern;
    own_directory_ = true;
  }
  // The program's settings directory: a fresh one of its own, unless the
  // test names XDG_CONFIG_HOME itself.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "velkarion-e2e-config-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  config_home_ = pattern;
  std::vector<std::string> argv_text{BinaryPath()};
  argv_text.insert(argv_text.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : argv_text) argv.push_back(word.data());
  argv.push_back(nullptr);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    if (::chdir(working_directory_.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("COLORTERM");
    ::unsetenv("NO_COLOR");
    ::setenv("XDG_CONFIG_HOME", config_home_.c_str(), 1);
    // A UTF-8 locale whatever the tests run under; a test names another.
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
    if (options.file_size_limit >= 0) {
      const rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                         static_cast<rlim_t>(options.file_size_limit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    }
    if (options.hangup_ignored) ::signal(SIGHUP, SIG_IGN);
    if (!options.errors_to.empty()) {
      const int fd = ::open(options.errors_to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0) ::_exit(126);
      ::close(fd);
    }
    if (options.job_control) RunAsJob(argv.data());
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

Program::~Program() {
  if (!status_) {
    pid_t group = master_ >= 0 ? ::tcgetpgrp(master_) : -1;
    if (group > 0 && group != pid_) ::kill(-group, SIGKILL);
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  std::error_code ignored;
  if (own_directory_) std::filesystem::remove_all(working_directory_, ignored);
  std::filesystem::remove_all(config_home_, ignored);
}

bool Program::Pump(Duration wait) {
  pollfd fd{master_, POLLIN, 0};
  if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) return false;
  bool got_any = false;
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) break;  // EAGAIN: all read; EIO: the program has closed the terminal
    std::string_view bytes(buffer, static_cast<std::size_t>(got));
    output_.append(bytes);
    screen_.Feed(bytes);
    got_any = true;
  }
  if (!got_any && (fd.revents & (POLLHUP | POLLERR))) {
    // Nothing more will come; do not spin on a closed terminal.
    ::usleep(static_cast<useconds_t>(std::min<long>(wait.count(), 5) * 1000));
  }
  return got_any;
}

void Program::Type(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written < 0 && errno == EAGAIN) {
      Pump(5ms);
      continue;
    }
    if (written <= 0) throw std::runtime_error("cannot type: the terminal has closed");
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

bool Program::WaitUntil(const std::function<bool(const VirtualTerminal&)>& ready,
                        Duration timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    if (ready(screen_)) return true;
    Clock::time_point now = Clock::now();
    if (now >= deadline) return false;
    Pump(std::min<Duration>(std::chrono::duration_cast<Duration>(deadline - now) + 1ms, 20ms));
  }
}

bool Program::WaitForText(std::string_view text, Duration timeout) {
  return WaitUntil([&](const VirtualTerminal& screen) { return screen.Contains(text); }, timeout);
}

bool Program::WaitForRowText(int row, std::string_view text, Duration timeout) {
  return WaitUntil(
      [&](const VirtualTerminal& screen) {
        return screen.RowText(row).find(text) != std::string::npos;
      },
      timeout);
}

void Program::Settle(Duration quiet, Duration limit) {
  Clock::time_point deadline = Clock::now() + limit;
  while (Clock::now() < deadline && Pump(quiet)) {
  }
}

std::optional<ExitStatus> Program::WaitForExit(Duration timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  while (!status_) {
    int raw = 0;
    pid_t done = ::waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      ExitStatus status;
      status.exited = WIFEXITED(raw);
      status.code = status.exited ? WEXITSTATUS(raw) : -1;
      status.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
      status_ = status;
      break;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    Pump(10ms);
  }
  while (Pump(0ms)) {
  }
  return status_;
}

void Program::CloseTerminal() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

void Program::Signal(int signal_number) {
  const pid_t group = ::tcgetpgrp(master_);
  ::kill(group > 0 ? -group : pid_, signal_number);
}

void Program::Resize(int rows, int columns) {
  screen_.Resize(rows, columns);
  ReportSize(rows, columns);
}

void Program::ReportSize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the program
}

bool Program::TerminalCooked() const {
  termios settings{};
  if (::tcgetattr(master_, &settings) != 0) return false;
  return (settings.c_lflag & (ECHO | ICANON)) == (ECHO | ICANON);
}

}  // namespace vk::e2e
