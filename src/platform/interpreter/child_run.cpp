#include "platform/interpreter/child_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

#include "console/console.hpp"
#include "console/failure.hpp"
#include "platform/interpreter/pty_child.hpp"
#include "platform/interpreter/terminal_screen.hpp"
#include "platform/terminal/key_decoder.hpp"

namespace vk {

namespace {

// A child's pipes are fed and drained this much at a time.
constexpr std::size_t kPipePiece = std::size_t{64} * 1024;

// At most this many reads of output per pass, so that a child writing without
// pause still gets its screen shown and the keys typed meanwhile.
constexpr int kReadsPerPass = 16;

// Reads what the child has written so far into the terminal, up to
// `max_reads` reads. Returns whether anything came; `open` turns false once
// nobody holds the terminal's other side open any more.
bool ReadOutput(int master, TerminalScreen& terminal, bool& open, int max_reads) {
  std::array<char, 4096> buffer;
  bool got_any = false;
  for (int reads = 0; open && reads < max_reads; ++reads) {
    const ssize_t got = read(master, buffer.data(), buffer.size());
    if (got > 0) {
      terminal.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
      got_any = true;
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      open = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
      break;
    }
  }
  return got_any;
}

void WriteAll(int master, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(master, bytes.data(), bytes.size());
    if (put > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(put));
    } else if (put < 0 && errno == EAGAIN) {
      pollfd writable{master, POLLOUT, 0};
      poll(&writable, 1, 10);
    } else if (!(put < 0 && errno == EINTR)) {
      return;  // the child is gone; its keys go nowhere
    }
  }
}

// The pipe a child reads its standard input from, fed from `read` as the
// child takes it: one piece held at a time.
class InputPipe {
 public:
  InputPipe(const ChildPipes& pipes, int write_end) : read_(pipes.read_input), fd_(write_end) {}
  ~InputPipe() { Close(); }
  InputPipe(const InputPipe&) = delete;
  InputPipe& operator=(const InputPipe&) = delete;

  // Writes what the pipe takes now; true when anything moved.
  bool Pump() {
    bool moved = false;
    while (fd_ >= 0) {
      if (held_.empty() && !ended_) Refill();
      if (held_.empty()) {
        Close();  // the source has ended: the child sees the end of its input
        break;
      }
      const ssize_t put = WriteWithoutSigpipe(held_);
      if (put > 0) {
        held_.remove_prefix(static_cast<std::size_t>(put));
        moved = true;
      } else if (put < 0 && errno == EINTR) {
        continue;
      } else if (put < 0 && errno == EAGAIN) {
        break;
      } else {
        Close();  // the child closed its input: it wants no more
      }
    }
    return moved;
  }
  // The descriptor a wait watches for room, while something waits to go.
  int WaitingFd() const { return fd_; }

 private:
  void Refill() {
    const std::ptrdiff_t got = read_(buffer_);
    if (got <= 0) {
      ended_ = true;
      return;
    }
    held_ = std::string_view(buffer_.data(), static_cast<std::size_t>(got));
  }
  // A write to a pipe whose reader is gone raises SIGPIPE, whose handler
  // would end the program: it is held back for the write and taken away.
  ssize_t WriteWithoutSigpipe(std::string_view bytes) {
    sigset_t pipe_signal, before;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    const ssize_t put = write(fd_, bytes.data(), bytes.size());
    const int saved = errno;
    if (put < 0 && errno == EPIPE) {
      const timespec none{};
      sigtimedwait(&pipe_signal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = saved;
    return put;
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  std::function<std::ptrdiff_t(std::span<char>)> read_;
  int fd_;
  bool ended_ = false;
  std::array<char, kPipePiece> buffer_{};
  std::string_view held_;
};

// The pipe a child writes its standard output into, drained into `write`.
class OutputPipe {
 public:
  OutputPipe(const ChildPipes& pipes, int read_end) : write_(pipes.write_output), fd_(read_end) {}
  ~OutputPipe() { Close(); }
  OutputPipe(const OutputPipe&) = delete;
  OutputPipe& operator=(const OutputPipe&) = delete;

  // Reads what waits, up to `max_reads` pieces; true when anything came.
  bool Pump(int max_reads) {
    bool moved = false;
    for (int reads = 0; fd_ >= 0 && reads < max_reads; ++reads) {
      const ssize_t got = read(fd_, buffer_.data(), buffer_.size());
      if (got > 0) {
        moved = true;
        if (!write_(std::string_view(buffer_.data(), static_cast<std::size_t>(got)))) Close();
      } else if (got < 0 && errno == EINTR) {
        continue;
      } else {
        if (got == 0 || errno != EAGAIN) Close();  // its end, or a failure
        break;
      }
    }
    return moved;
  }
  int Fd() const { return fd_; }

 private:
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  std::function<bool(std::string_view)> write_;
  int fd_;
  std::array<char, kPipePiece> buffer_{};
};

// A pipe made for one end of a child: the child's end, and ours, which is
// not blocking.
struct Pipe {
  int child = -1;
  int ours = -1;
};

Pipe MakePipe(bool child_reads) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0)
    throw ActionFailure(std::string("Cannot make a pipe: ") + std::strerror(errno));
  Pipe made = child_reads ? Pipe{fds[0], fds[1]} : Pipe{fds[1], fds[0]};
  fcntl(made.ours, F_SETFL, fcntl(made.ours, F_GETFL) | O_NONBLOCK);
  return made;
}

// What the wait for a key also watches while the child runs: its output
// (until nobody holds its terminal open), its end, the pipe of its output,
// and room in the pipe of its input.
class ChildEvents : public WaitSource {
 public:
  ChildEvents(const PtyChild& child, const bool& output_open, const InputPipe* input,
              const OutputPipe* output)
      : child_(child), output_open_(output_open), input_(input), output_(output) {}
  std::span<const int> Handles() const override {
    std::size_t count = 0;
    handles_[count++] = child_.EventFd();
    if (output_open_) handles_[count++] = child_.Master();
    if (output_ != nullptr && output_->Fd() >= 0) handles_[count++] = output_->Fd();
    return std::span<const int>(handles_.data(), count);
  }
  std::span<const int> WriteHandles() const override {
    if (input_ == nullptr || input_->WaitingFd() < 0) return {};
    write_handle_ = input_->WaitingFd();
    return std::span<const int>(&write_handle_, 1);
  }

 private:
  const PtyChild& child_;
  const bool& output_open_;
  const InputPipe* input_;
  const OutputPipe* output_;
  mutable std::array<int, 3> handles_{};
  mutable int write_handle_ = -1;
};

void CloseChildEnds(Pipe& input, Pipe& output) {
  for (int* fd : {&input.child, &output.child}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

// The keys typed before the child started stay the program's.
class KeysSetAside {
 public:
  explicit KeysSetAside(Console& console) : console_(console) { console_.SetWaitingKeysAside(); }
  ~KeysSetAside() { console_.PutBackKeysSetAside(); }
  KeysSetAside(const KeysSetAside&) = delete;
  KeysSetAside& operator=(const KeysSetAside&) = delete;

 private:
  Console& console_;
};

}  // namespace

int RunOnConsole(const std::string& path, const std::vector<std::string>& arguments,
                 Console& console, const ChildPipes& pipes) {
  const KeysSetAside typed_before(console);
  Pipe input_pipe, output_pipe;
  std::optional<InputPipe> input;
  std::optional<OutputPipe> output;
  std::optional<PtyChild> started;
  try {
    if (pipes.read_input) {
      input_pipe = MakePipe(true);
      input.emplace(pipes, input_pipe.ours);
    }
    if (pipes.write_output) {
      output_pipe = MakePipe(false);
      output.emplace(pipes, output_pipe.ours);
    }
    started.emplace(path, arguments, kRows, console.TextWidth(), input_pipe.child,
                    output_pipe.child);
  } catch (...) {
    CloseChildEnds(input_pipe, output_pipe);
    throw;
  }
  CloseChildEnds(input_pipe, output_pipe);
  PtyChild& child = *started;
  TerminalScreen terminal(console,
                          [&child](std::string_view bytes) { WriteAll(child.Master(), bytes); });
  terminal.Present();
  bool open = true;
  const ChildEvents events(child, open, input ? &*input : nullptr, output ? &*output : nullptr);
  while (!child.Ended()) {
    bool busy = ReadOutput(child.Master(), terminal, open, kReadsPerPass);
    if (busy) terminal.Present();
    if (input) busy |= input->Pump();
    if (output) busy |= output->Pump(kReadsPerPass);
    for (std::string key = console.PollKey(); !key.empty(); key = console.PollKey()) {
      terminal.SendKey(key);
    }
    // One wait for everything, without a timeout: a key, output, room in
    // its input, the end. A fake clock in the tests moves on with it.
    if (!busy) console.WaitForKeyOr(events);
  }
  // Once it has ended, all it left is read before the run ends.
  ReadOutput(child.Master(), terminal, open, std::numeric_limits<int>::max());
  if (output) output->Pump(std::numeric_limits<int>::max());
  terminal.Finish();
  console.SetKeysAside(KeysOfTypedBytes(child.UnreadInput()));
  return child.Status();
}

std::vector<std::string> KeysOfTypedBytes(std::string_view bytes) {
  std::string typed(bytes);
  // The terminal turned Enter's CR into a line feed on its way in.
  for (char& c : typed) {
    if (c == '\n') c = '\r';
  }
  std::vector<std::string> keys;
  std::string_view rest = typed;
  const KeyStrings xterm_forms;
  while (!rest.empty()) {
    const DecodeStep step = DecodeFirstKey(rest, DecodeMode::kKeys, xterm_forms, true);
    if (step.length == 0) break;
    if (!step.key.empty()) keys.push_back(step.key);
    rest.remove_prefix(step.length);
  }
  return keys;
}

}  // namespace vk
