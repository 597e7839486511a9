#include "platform/interpreter/child_run.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <limits>

#include "console/console.hpp"
#include "platform/interpreter/pty_child.hpp"
#include "platform/interpreter/terminal_screen.hpp"

namespace vk {

namespace {

// While the child is quiet the loop waits this long for its output, then
// this long for a key.
constexpr int kOutputWaitMilliseconds = 1;
constexpr Duration kKeyWait = std::chrono::milliseconds(10);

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

}  // namespace

void RunOnConsole(const std::string& path, const std::vector<std::string>& arguments,
                  Console& console) {
  PtyChild child(path, arguments, kRows, console.TextWidth());
  TerminalScreen terminal(console,
                          [&child](std::string_view bytes) { WriteAll(child.Master(), bytes); });
  terminal.Present();
  bool open = true;
  bool busy = false;  // output came on the last pass
  while (true) {
    const bool ended = child.Ended();
    if (!ended && !busy && open) {
      pollfd readable{child.Master(), POLLIN, 0};
      poll(&readable, 1, kOutputWaitMilliseconds);
    }
    // Once it has ended, all it left is read before the loop ends.
    busy = ReadOutput(child.Master(), terminal, open,
                      ended ? std::numeric_limits<int>::max() : kReadsPerPass);
    if (ended) break;
    if (busy) terminal.Present();
    // The console's wait is the loop's sleep: it shows the screen, and a fake
    // clock in the tests moves on with it.
    if (console.WaitForKey(busy ? Duration::zero() : kKeyWait)) {
      for (std::string key = console.PollKey(); !key.empty(); key = console.PollKey()) {
        terminal.SendKey(key);
      }
    }
  }
  terminal.Finish();
}

}  // namespace vk
