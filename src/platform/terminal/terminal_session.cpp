#include "platform/terminal/terminal_session.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#define VK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define VK_SANITIZED 1
#endif
#endif
#ifdef VK_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace vk {
namespace {

// The termios flags raw mode clears. ISIG too: Ctrl-C, Ctrl-\ and Ctrl-Z are
// keys (3, 28 and 26), as on the PC, so the program and the command it runs
// get them; the same signals sent from outside keep their handling below.
// OPOST stays, so a stray message on stderr still starts its lines at the left.
struct ClearedFlags {
  tcflag_t termios::*field;
  tcflag_t flags;
};
constexpr ClearedFlags kClearedFlags[] = {
    {&termios::c_iflag, IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON},
    {&termios::c_lflag, ECHO | ECHONL | ICANON | IEXTEN | ISIG},
    {&termios::c_cflag, CSIZE | PARENB},
};

// Auto-wrap off, so a character in the last cell never scrolls the picture;
// bracketed paste on, so pasted text comes marked and is taken as typed.
constexpr char kEnterSequence[] = "\x1b[?7l\x1b[?2004h";
// Undoes the above and whatever a flush left set: colours, hidden cursor.
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?2004l";

constexpr int kFatalSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                                 SIGSEGV, SIGBUS,  SIGFPE, SIGILL};

// Room for the bytes that put the cursor below the picture.
constexpr std::size_t kMostBelowBytes = 64;

// State shared with the signal handlers.
struct SharedState {
  int tty = -1;
  int wake_read = -1;
  int wake_write = -1;
  termios saved{};
  termios raw{};
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  char below[kMostBelowBytes] = {};
  volatile sig_atomic_t below_size = 0;
  std::terminate_handler previous_terminate = nullptr;
  // What each fatal signal did before the session: a sanitizer's report, say.
  struct sigaction previous[NSIG] {};
};
SharedState g_state;

// Async-signal-safe from here to the end of the handlers.
void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // gone or full: nothing better to do
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void Wake() {
  int saved_errno = errno;
  char byte = 1;
  if (g_state.wake_write >= 0) (void)::write(g_state.wake_write, &byte, 1);
  errno = saved_errno;
}

void EnterRawMode() {
  ::tcsetattr(g_state.tty, TCSANOW, &g_state.raw);
  WriteAll(g_state.tty, kEnterSequence, sizeof kEnterSequence - 1);
}

// `below`: the cursor goes to a new line under the picture first, as when
// the program leaves by itself, so the shell's prompt never lands on it.
void LeaveRawMode(bool below) {
  if (below) WriteAll(g_state.tty, g_state.below, static_cast<std::size_t>(g_state.below_size));
  WriteAll(g_state.tty, kLeaveSequence, sizeof kLeaveSequence - 1);
  ::tcflush(g_state.tty, TCIFLUSH);  // keys typed late belong to nobody
  ::tcsetattr(g_state.tty, TCSANOW, &g_state.saved);
}

void RestoreOnce(bool below) {
  if (!g_state.active) return;
  g_state.active = 0;
  int saved_errno = errno;
  LeaveRawMode(below);
  errno = saved_errno;
}

void RaiseDefault(int signal_number) {
  ::signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal_number);
}

bool IsFault(int signal_number) {
  return signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE ||
         signal_number == SIGILL;
}

// The terminal first, then the signal's handling from before the session:
// the default (the program ends by it), or a handler such as a sanitizer's,
// which then writes its report. A fault the hardware raised comes again
// when this handler returns, now into that handler, with its own address.
void OnFatalSignal(int signal_number, siginfo_t* info, void*) {
  RestoreOnce(true);
  const struct sigaction& previous = g_state.previous[signal_number];
  const bool handled = previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN;
  if (!handled) return RaiseDefault(signal_number);
  ::sigaction(signal_number, &previous, nullptr);
  if (IsFault(signal_number) && info != nullptr && info->si_code > 0) return;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal_number);
}

// After a stop: raw mode again, and the key loop repaints.
void SetUpAgain() {
  if (!g_state.active) return;
  EnterRawMode();
  g_state.resumed = 1;
  Wake();
}

void OnStop(int signal_number) {
  int saved_errno = errno;
  if (g_state.active) LeaveRawMode(true);
  RaiseDefault(signal_number);  // stops here until continued
  // Set up again here too: in an orphaned process group the stop is dropped
  // and no SIGCONT follows.
  SetUpAgain();
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTSTP, &action, nullptr);
  errno = saved_errno;
}

void OnContinue(int) {
  int saved_errno = errno;
  SetUpAgain();
  errno = saved_errno;
}

void OnResize(int) {
  g_state.resized = 1;
  Wake();
}

void Install(int signal_number, void (*handler)(int)) {
  struct sigaction previous {};
  ::sigaction(signal_number, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;  // e.g. SIGHUP under nohup
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = handler == OnResize ? SA_RESTART : 0;
  ::sigaction(signal_number, &action, nullptr);
}

void InstallFatal(int signal_number) {
  struct sigaction& previous = g_state.previous[signal_number];
  ::sigaction(signal_number, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  ::sigaction(signal_number, &action, nullptr);
}

void Uninstall(int signal_number) {
  struct sigaction current {};
  ::sigaction(signal_number, nullptr, &current);
  if (current.sa_handler != SIG_IGN) ::signal(signal_number, SIG_DFL);
}

void OnTerminate() {
  RestoreOnce(true);
  if (g_state.previous_terminate != nullptr) g_state.previous_terminate();
  std::abort();
}

// exit() while the session is open: not the program's own way out.
void OnExit() {
  RestoreOnce(true);
}

#ifdef VK_SANITIZED
// A sanitizer that finds a fault writes its report and ends the program
// without a signal or exit(): the terminal is given back after the report.
void OnSanitizerDeath() {
  RestoreOnce(true);
}
#endif

// Signals held off while a flush is written, so a restore never lands inside
// an escape sequence.
sigset_t FlushBlockedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH})
    sigaddset(&set, signal_number);
  return set;
}

int OpenControllingTerminal() {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || !::isatty(fd)) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("needs a terminal to run in");
  }
  return fd;
}

}  // namespace

TerminalSession::TerminalSession() {
  if (g_state.tty >= 0) throw std::logic_error("one terminal session at a time");
  int tty = OpenControllingTerminal();
  termios saved{};
  if (::tcgetattr(tty, &saved) != 0) {
    ::close(tty);
    throw std::runtime_error("cannot read the terminal's settings");
  }
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(tty);
    throw std::runtime_error("cannot create the wake pipe");
  }
  termios raw = saved;
  for (const ClearedFlags& cleared : kClearedFlags) raw.*cleared.field &= ~cleared.flags;
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  g_state.tty = tty;
  g_state.wake_read = pipe_fds[0];
  g_state.wake_write = pipe_fds[1];
  g_state.saved = saved;
  g_state.raw = raw;
  g_state.resized = 0;
  g_state.resumed = 0;

  static bool exit_hook_installed = false;
  if (!exit_hook_installed) std::atexit(OnExit);
  exit_hook_installed = true;
  g_state.previous_terminate = std::set_terminate(OnTerminate);
  for (int signal_number : kFatalSignals) InstallFatal(signal_number);
#ifdef VK_SANITIZED
  __sanitizer_set_death_callback(OnSanitizerDeath);
#endif
  Install(SIGTSTP, OnStop);
  Install(SIGCONT, OnContinue);
  Install(SIGWINCH, OnResize);

  g_state.active = 1;
  EnterRawMode();
}

TerminalSession::~TerminalSession() {
  // Left by a failure on its way to the launcher: below the picture too.
  RestoreOnce(std::uncaught_exceptions() > 0);
  for (int signal_number : kFatalSignals)
    ::sigaction(signal_number, &g_state.previous[signal_number], nullptr);
#ifdef VK_SANITIZED
  __sanitizer_set_death_callback(nullptr);
#endif
  for (int signal_number : {SIGTSTP, SIGCONT, SIGWINCH}) Uninstall(signal_number);
  std::set_terminate(g_state.previous_terminate);
  ::close(g_state.wake_read);
  ::close(g_state.wake_write);
  ::close(g_state.tty);
  g_state.tty = g_state.wake_read = g_state.wake_write = -1;
}

int TerminalSession::InputFd() const {
  return g_state.tty;
}
int TerminalSession::WakeFd() const {
  return g_state.wake_read;
}

void TerminalSession::Write(std::string_view bytes) {
  sigset_t blocked = FlushBlockedSignals();
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &blocked, &previous);
  if (g_state.active) WriteAll(g_state.tty, bytes.data(), bytes.size());
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

TerminalSize TerminalSession::Size() const {
  winsize size{};
  if (::ioctl(g_state.tty, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return {};
  return {size.ws_row, size.ws_col};
}

TerminalSession::Events TerminalSession::TakeEvents() {
  char buffer[64];
  while (::read(g_state.wake_read, buffer, sizeof buffer) > 0) {
  }
  Events events;
  events.resized = g_state.resized != 0;
  events.resumed = g_state.resumed != 0;
  g_state.resized = 0;
  g_state.resumed = 0;
  return events;
}

void TerminalSession::Restore() {
  RestoreOnce(false);
}

void TerminalSession::SetLeaveBelow(std::string_view bytes) {
  sigset_t blocked;
  sigfillset(&blocked);
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &blocked, &previous);
  const std::size_t size = std::min(bytes.size(), kMostBelowBytes);
  std::copy_n(bytes.data(), size, g_state.below);
  g_state.below_size = static_cast<sig_atomic_t>(size);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace vk
