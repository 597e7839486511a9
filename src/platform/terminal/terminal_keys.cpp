#include "platform/terminal/terminal_keys.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_session.hpp"

namespace vk {
namespace {

using Clock = std::chrono::steady_clock;

std::string_view TermName() {
  const char* term = std::getenv("TERM");
  return term != nullptr ? term : "";
}

int PollMilliseconds(Duration wait) {
  if (wait < Duration::zero()) return -1;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  return static_cast<int>(std::min<decltype(ms)>(ms, 1 << 30));
}

}  // namespace

TerminalKeys::TerminalKeys(int input_fd, int wake_fd, std::string_view term,
                           std::function<void()> on_wake, Duration escape_delay)
    : input_fd_(input_fd),
      escape_delay_(escape_delay),
      wake_fd_(wake_fd),
      on_wake_(std::move(on_wake)),
      decoder_(term) {}

TerminalKeys::TerminalKeys(TerminalSession& session, TerminalDisplay& display)
    : TerminalKeys(session.InputFd(), session.WakeFd(), TermName(), [&session, &display] {
        TerminalSession::Events events = session.TakeEvents();
        if (events.resized) display.Resize(session.Size());
        if (events.resized || events.resumed) display.Repaint();
      }) {}

std::string TerminalKeys::ReadKey(Duration timeout) {
  const bool forever = timeout < Duration::zero();
  const Clock::time_point deadline = forever ? Clock::time_point::max() : Clock::now() + timeout;
  // The terminal is looked at once even when polling with no timeout.
  for (bool first = true;; first = false) {
    if (auto key = decoder_.Next(Clock::now() >= escape_deadline_)) return *key;
    Clock::time_point now = Clock::now();
    if (!forever && !first && now >= deadline) return {};
    Duration wait = forever ? kForever : Duration(deadline - now);
    if (decoder_.Incomplete()) {
      Duration escape_left = std::max(Duration::zero(), Duration(escape_deadline_ - now));
      wait = forever ? escape_left : std::min(wait, escape_left);
    }
    if (wait != kForever) wait = std::max(wait, Duration::zero());
    WaitForInput(wait);
  }
}

void TerminalKeys::WaitForInput(Duration wait) {
  pollfd fds[2] = {{input_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  int count = ::poll(fds, wake_fd_ >= 0 ? 2 : 1, PollMilliseconds(wait));
  if (count < 0) {
    if (errno == EINTR) return;
    throw std::runtime_error("cannot wait for the terminal");
  }
  if (wake_fd_ >= 0 && (fds[1].revents & POLLIN) && on_wake_) on_wake_();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buffer[256];
    ssize_t got = ::read(input_fd_, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (got <= 0) throw std::runtime_error("the terminal has closed");
    decoder_.Push(std::string_view(buffer, static_cast<std::size_t>(got)));
    escape_deadline_ = Clock::now() + escape_delay_;
  }
}

}  // namespace vk
