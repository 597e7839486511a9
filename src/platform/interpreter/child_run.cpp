#include "platform/interpreter/child_run.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <limits>
#include <span>

#include "console/console.hpp"
#include "platform/interpreter/pty_child.hpp"
#include "platform/interpreter/terminal_screen.hpp"

namespace vk {

namespace {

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

// What the wait for a key also watches while the child runs: its output
// (until nobody holds its terminal open) and its end.
class ChildEvents : public WaitSource {
 public:
  ChildEvents(const PtyChild& child, const bool& output_open)
      : child_(child), output_open_(output_open) {}
  std::span<const int> Handles() const override {
    handles_ = {child_.EventFd(), child_.Master()};
    return std::span<const int>(handles_.data(), output_open_ ? 2 : 1);
  }

 private:
  const PtyChild& child_;
  const bool& output_open_;
  mutable std::array<int, 2> handles_{};
};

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
                 Console& console) {
  const KeysSetAside typed_before(console);
  PtyChild child(path, arguments, kRows, console.TextWidth());
  TerminalScreen terminal(console,
                          [&child](std::string_view bytes) { WriteAll(child.Master(), bytes); });
  terminal.Present();
  bool open = true;
  const ChildEvents events(child, open);
  while (!child.Ended()) {
    const bool busy = ReadOutput(child.Master(), terminal, open, kReadsPerPass);
    if (busy) terminal.Present();
    for (std::string key = console.PollKey(); !key.empty(); key = console.PollKey()) {
      terminal.SendKey(key);
    }
    // One wait for everything, without a timeout: a key, output, the end. A
    // fake clock in the tests moves on with it.
    if (!busy) console.WaitForKeyOr(events);
  }
  // Once it has ended, all it left is read before the run ends.
  ReadOutput(child.Master(), terminal, open, std::numeric_limits<int>::max());
  terminal.Finish();
  return child.Status();
}

}  // namespace vk
