#include "platform/interpreter/pty_child.hpp"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/failure.hpp"

extern char** environ;

namespace vk {

namespace {

// At most this much typed-ahead input is taken back from a child.
constexpr std::size_t kMaxUnreadInput = 4096;

// The terminal type the emulator answers for.
constexpr const char* kTermEntry = "TERM=xterm-256color";

[[noreturn]] void Fail(const std::string& what, int error) {
  throw ActionFailure(what + ": " + std::strerror(error));
}

// The write end of the running child's event pipe, for the SIGCHLD handler.
volatile sig_atomic_t g_event_write = -1;

void OnChildEvent(int) {
  const int saved_errno = errno;
  const char byte = 1;
  if (g_event_write >= 0) {
    [[maybe_unused]] const ssize_t written = write(g_event_write, &byte, 1);
  }
  errno = saved_errno;
}

// Everything the child needs, prepared before the clone: between clone and
// exec only async-signal-safe calls are made.
struct ChildSetup {
  const char* path;
  char* const* argv;
  char* const* envp;
  int slave;
  int input;       // standard input: the slave, or a pipe's end
  int output;      // standard output: the slave, or a pipe's end
  int error_pipe;  // write end, close-on-exec
};

int ChildMain(void* data) {
  const auto* setup = static_cast<const ChildSetup*>(data);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &default_action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);

  if (setsid() >= 0 && ioctl(setup->slave, TIOCSCTTY, 0) == 0 && dup2(setup->input, 0) == 0 &&
      dup2(setup->output, 1) == 1 && dup2(setup->slave, 2) == 2) {
    // Nothing of the program's own (its terminal, its files) reaches the child.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    execve(setup->path, setup->argv, setup->envp);
  }
  const int error = errno;
  [[maybe_unused]] auto written = write(setup->error_pipe, &error, sizeof error);
  _exit(127);
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
  int Release() { return std::exchange(fd, -1); }
};

// A new pseudo-terminal of rows x columns, its master side not blocking.
void OpenTerminal(int rows, int columns, Fd& master, Fd& slave) {
  master.fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master.fd < 0) Fail("Cannot open a pseudo-terminal", errno);
  if (grantpt(master.fd) != 0 || unlockpt(master.fd) != 0) {
    Fail("Cannot open a pseudo-terminal", errno);
  }
  std::array<char, 128> slave_name{};
  if (ptsname_r(master.fd, slave_name.data(), slave_name.size()) != 0) {
    Fail("Cannot open a pseudo-terminal", errno);
  }
  slave.fd = open(slave_name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave.fd < 0) Fail("Cannot open a pseudo-terminal", errno);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master.fd, TIOCSWINSZ, &size);
  fcntl(master.fd, F_SETFL, fcntl(master.fd, F_GETFL) | O_NONBLOCK);
}

// The argument and environment vectors of execve: the program's own
// environment with TERM set to the emulator's type. They point into the
// record's own strings, so it stays where it was made.
struct ExecVectors {
  ExecVectors(const std::string& path, const std::vector<std::string>& arguments) {
    argv_text.push_back(path);
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    argv.reserve(argv_text.size() + 1);
    for (std::string& argument : argv_text) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (std::strncmp(*entry, "TERM=", 5) != 0) envp.push_back(*entry);
    }
    envp.push_back(term.data());
    envp.push_back(nullptr);
  }
  ExecVectors(const ExecVectors&) = delete;
  ExecVectors& operator=(const ExecVectors&) = delete;

  std::vector<std::string> argv_text;
  std::vector<char*> argv;
  std::string term = kTermEntry;
  std::vector<char*> envp;
};

void OpenPipe(Fd& read_end, Fd& write_end, int flags, const std::string& path) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, flags) != 0) Fail("Cannot start " + path, errno);
  read_end.fd = pipe_fds[0];
  write_end.fd = pipe_fds[1];
}

// Clones the child onto `setup` and waits for its exec: a failed one sends
// its errno through the error pipe, which a successful one closes.
pid_t StartChild(const ChildSetup& setup, Fd& error_read, Fd& error_write,
                 const std::string& path) {
  constexpr std::size_t kStackSize = std::size_t{256} * 1024;
  std::vector<unsigned char> stack(kStackSize);
  void* stack_top = stack.data() + (kStackSize & ~std::size_t{15});
  const pid_t pid =
      clone(ChildMain, stack_top, CLONE_FS | SIGCHLD, const_cast<ChildSetup*>(&setup));
  if (pid < 0) Fail("Cannot start " + path, errno);
  close(error_write.Release());

  int child_error = 0;
  ssize_t got;
  do {
    got = read(error_read.fd, &child_error, sizeof child_error);
  } while (got < 0 && errno == EINTR);
  if (got > 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    Fail("Cannot start " + path, child_error);
  }
  return pid;
}

}  // namespace

PtyChild::PtyChild(const std::string& path, const std::vector<std::string>& arguments, int rows,
                   int columns, int input, int output) {
  Fd master, slave;
  OpenTerminal(rows, columns, master, slave);
  const ExecVectors vectors(path, arguments);
  Fd error_read, error_write;
  OpenPipe(error_read, error_write, O_CLOEXEC, path);
  // The event pipe and its handler come before the child, so that an end
  // however early is seen.
  Fd event_read, event_write;
  OpenPipe(event_read, event_write, O_CLOEXEC | O_NONBLOCK, path);
  g_event_write = event_write.fd;
  struct sigaction on_child {};
  on_child.sa_handler = OnChildEvent;
  sigemptyset(&on_child.sa_mask);
  on_child.sa_flags = SA_RESTART;
  sigaction(SIGCHLD, &on_child, &previous_child_action_);
  struct RestoreOnFailure {
    PtyChild* child;
    bool armed = true;
    ~RestoreOnFailure() {
      if (!armed) return;
      g_event_write = -1;
      sigaction(SIGCHLD, &child->previous_child_action_, nullptr);
    }
  } restore_on_failure{this};

  const ChildSetup setup{
      path.c_str(),  vectors.argv.data(),           vectors.envp.data(),
      slave.fd,      input >= 0 ? input : slave.fd, output >= 0 ? output : slave.fd,
      error_write.fd};
  pid_ = StartChild(setup, error_read, error_write, path);
  master_ = master.Release();
  slave_ = slave.Release();
  events_[0] = event_read.Release();
  events_[1] = event_write.Release();
  restore_on_failure.armed = false;
}

PtyChild::~PtyChild() {
  if (!ended_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  g_event_write = -1;
  sigaction(SIGCHLD, &previous_child_action_, nullptr);
  for (int fd : events_) close(fd);
}

bool PtyChild::Ended() {
  if (ended_) return true;
  char drained[64];
  while (read(events_[0], drained, sizeof drained) > 0) {
  }
  int status = 0;
  const pid_t got = waitpid(pid_, &status, WNOHANG | WUNTRACED);
  if (got == pid_ && WIFSTOPPED(status)) {
    // No job control here to continue it: the program would wait for ever.
    kill(pid_, SIGCONT);
    return false;
  }
  // ECHILD: someone else reaped it (SIGCHLD ignored); it has ended all the same.
  if (got == pid_ || (got < 0 && errno == ECHILD)) ended_ = true;
  if (got == pid_ && WIFEXITED(status)) status_ = WEXITSTATUS(status);
  if (got == pid_ && WIFSIGNALED(status)) status_ = 128 + WTERMSIG(status);
  return ended_;
}

std::string PtyChild::UnreadInput() {
  // The queue as raw bytes: a line not yet ended in canonical mode becomes
  // readable once the terminal is no longer canonical.
  termios modes{};
  if (tcgetattr(slave_, &modes) != 0) return {};
  cfmakeraw(&modes);
  modes.c_cc[VMIN] = 0;
  modes.c_cc[VTIME] = 0;
  tcsetattr(slave_, TCSANOW, &modes);
  std::string unread;
  std::array<char, 256> buffer;
  while (unread.size() < kMaxUnreadInput) {
    const ssize_t got = read(slave_, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    unread.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return unread;
}

}  // namespace vk
