// The session in a child process on a pseudo-terminal: every way out gives
// the terminal back cooked, with the cursor shown, colours reset and line
// wrap on.

#include "platform/terminal/terminal_session.hpp"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "e2e/harness.hpp"

namespace vk {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // its handler reports a fault and ends with status 1
#else
constexpr bool kSanitized = false;
#endif

struct ExitCase {
  const char* name;
  void (*leave)();      // runs while the session is open
  int exit_code;        // when it ends by itself
  int signal_number;    // when a signal ends it
  int cursor_row;       // 21: on the new line under the picture; 1: where it was
  bool report = false;  // a sanitizer's report follows the picture and may scroll it away
};

// Thrown out of the session's scope, as a failure on its way to the launcher.
struct Failure {};

const ExitCase kExitCases[] = {
    {"return", [] {}, 0, 0, 1},
    {"exit", [] { std::exit(3); }, 3, 0, 21},
    {"failure leaving the session", [] { throw Failure{}; }, 4, 0, 21},
    // The runtime's message stands on the line under the picture.
    {"uncaught failure", [] { std::terminate(); }, -1, SIGABRT, 22},
    {"SIGTERM", [] { ::raise(SIGTERM); }, -1, SIGTERM, 21},
    {"SIGINT", [] { ::raise(SIGINT); }, -1, SIGINT, 21},
    {"fault", [] { ::raise(SIGSEGV); }, kSanitized ? 1 : -1, kSanitized ? 0 : SIGSEGV, 21,
     kSanitized},
};

// Reads from the pty master into `terminal` until `done` or a second passes.
void ReadInto(int master, e2e::VirtualTerminal& terminal, std::string& output,
              const std::function<bool()>& done) {
  for (int round = 0; round < 100 && !done(); ++round) {
    pollfd fd{master, POLLIN, 0};
    if (::poll(&fd, 1, 10) <= 0) continue;
    char buffer[1024];
    ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
    terminal.Feed(std::string_view(buffer, static_cast<std::size_t>(got)));
  }
}

bool Cooked(int master) {
  termios settings{};
  return ::tcgetattr(master, &settings) == 0 &&
         (settings.c_lflag & (ECHO | ICANON)) == (ECHO | ICANON);
}

// A fault the hardware raises: a write to a page that may only be read.
void WriteToReadOnlyPage() {
  void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile char*>(page) = 1;
}

// Runs `body` in a child on a new pseudo-terminal with a session open; what
// the child wrote, how it ended, and whether the terminal was cooked then.
struct ChildEnd {
  std::string output;
  int status = 0;
  bool cooked = false;
};
ChildEnd RunWithSession(void (*before)(), void (*body)()) {
  int master = -1;
  winsize size{25, 80, 0, 0};
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    before();
    TerminalSession session;
    session.Write("ready");
    body();
    ::_exit(0);
  }
  e2e::VirtualTerminal terminal;
  ChildEnd end;
  int status = 0;
  bool ended = false;
  ReadInto(master, terminal, end.output, [&] {
    ended = ended || ::waitpid(pid, &status, WNOHANG) == pid;
    return ended;
  });
  if (!ended) ::waitpid(pid, &status, 0);
  ReadInto(master, terminal, end.output, [] { return false; });
  end.status = status;
  end.cooked = Cooked(master);
  ::close(master);
  return end;
}

// The handler that stood before the session, as a sanitizer's does: it
// says whether the terminal is already given back, and ends the program.
void PreviousHandler(int) {
  termios settings{};
  ::tcgetattr(STDIN_FILENO, &settings);
  const bool cooked = (settings.c_lflag & ICANON) != 0;
  const char* said = cooked ? "[previous handler, terminal cooked]" : "[previous handler, raw]";
  (void)::write(STDOUT_FILENO, said, std::char_traits<char>::length(said));
  ::_exit(42);
}

void InstallPreviousHandler() {
  ::signal(SIGSEGV, PreviousHandler);
}

// A fault goes to the handler that was there before the session, after the
// terminal is given back: in the sanitizer build that is the sanitizer's
// report, which the session's own handler once replaced.
TEST(TerminalSessionTest, FaultsGoOnToTheHandlerFromBeforeTheSession) {
  for (void (*fault)() : {WriteToReadOnlyPage, +[] { ::raise(SIGSEGV); }}) {
    const ChildEnd end = RunWithSession(InstallPreviousHandler, fault);
    EXPECT_NE(end.output.find("[previous handler, terminal cooked]"), std::string::npos)
        << end.output;
    ASSERT_TRUE(WIFEXITED(end.status));
    EXPECT_EQ(WEXITSTATUS(end.status), 42);
    EXPECT_TRUE(end.cooked);
  }
}

#if defined(__SANITIZE_ADDRESS__)
TEST(TerminalSessionTest, SanitizerReportsAFaultAndTheTerminalIsGivenBack) {
  const ChildEnd end = RunWithSession([] {}, WriteToReadOnlyPage);
  EXPECT_NE(end.output.find("AddressSanitizer"), std::string::npos) << end.output;
  EXPECT_NE(end.output.find("SEGV"), std::string::npos) << end.output;
  EXPECT_TRUE(end.cooked);
}
#endif

TEST(TerminalSessionTest, EveryWayOutGivesTheTerminalBack) {
  for (const ExitCase& c : kExitCases) {
    SCOPED_TRACE(c.name);
    int master = -1;
    winsize size{25, 80, 0, 0};
    pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      try {
        TerminalSession session;
        // What a display leaves behind: a hidden cursor and a coloured pen,
        // and where the line under its picture is.
        session.Write("\x1b[?25l\x1b[31;44mready");
        session.SetLeaveBelow("\x1b[20;1H\x1b[0m\r\n");
        char byte;
        if (::read(session.InputFd(), &byte, 1) != 1) ::_exit(100);
        c.leave();
      } catch (const Failure&) {
        ::_exit(4);
      }
      ::_exit(0);
    }
    e2e::VirtualTerminal terminal;
    std::string output;
    ReadInto(master, terminal, output, [&] { return output.find("ready") != std::string::npos; });
    ASSERT_TRUE(terminal.Contains("ready"));
    EXPECT_FALSE(terminal.CursorVisible());
    EXPECT_FALSE(Cooked(master)) << "raw while the session is open";
    ASSERT_EQ(::write(master, "g", 1), 1);

    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ReadInto(master, terminal, output, [] { return false; });
    if (c.signal_number != 0) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), c.signal_number);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
    }
    EXPECT_TRUE(Cooked(master));
    EXPECT_TRUE(terminal.CursorVisible());
    if (!c.report) {
      EXPECT_TRUE(terminal.Contains("ready")) << "the picture stays";
      EXPECT_EQ(terminal.CursorRow(), c.cursor_row);
      EXPECT_EQ(terminal.CursorColumn(), c.cursor_row == 1 ? 6 : 1);
    }
    // What the shell prints next has plain colours and wraps at the edge.
    terminal.Feed("\r\n" + std::string(85, 'w'));
    e2e::CellView next = terminal.Cell(terminal.CursorRow(), 1);
    EXPECT_EQ(next.text, "w");
    EXPECT_TRUE(next.foreground.is_default);
    EXPECT_TRUE(next.background.is_default);
    EXPECT_EQ(terminal.CursorColumn(), 6) << "line wrap is back on";
    ::close(master);
  }
}

}  // namespace
}  // namespace vk
