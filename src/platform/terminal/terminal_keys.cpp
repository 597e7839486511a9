#include "platform/terminal/terminal_keys.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_session.hpp"
#include "platform/terminal/terminfo.hpp"

namespace vk {
namespace {

using Clock = std::chrono::steady_clock;

// One read takes this much; a long paste or a backlog of keys comes in whole
// reads, never split in a way that matters (the decoder holds a split sequence).
constexpr std::size_t kReadSize = 4096;

int PollMilliseconds(Duration wait) {
  if (wait < Duration::zero()) return -1;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  return static_cast<int>(std::min<decltype(ms)>(ms, 1 << 30));
}

}  // namespace

TerminalKeys::TerminalKeys(int input_fd, int wake_fd, const Terminfo& terminfo,
                           std::function<void()> on_wake, Duration escape_delay,
                           Duration look_interval)
    : input_fd_(input_fd),
      escape_delay_(escape_delay),
      look_interval_(look_interval),
      wake_fd_(wake_fd),
      on_wake_(std::move(on_wake)),
      decoder_(terminfo) {}

TerminalKeys::TerminalKeys(TerminalSession& session, TerminalDisplay& display,
                           const Terminfo& terminfo)
    : TerminalKeys(session.InputFd(), session.WakeFd(), terminfo, [&session, &display] {
        TerminalSession::Events events = session.TakeEvents();
        if (events.resized) display.Resize(session.Size());
        if (events.resized || events.resumed) display.Repaint();
      }) {}

std::string TerminalKeys::ReadKey(Duration timeout) {
  if (timeout == Duration::zero()) return Look();
  quiet_until_ = {};  // a wait asks the terminal, and so does the look after it
  return Read(timeout, nullptr);
}

std::string TerminalKeys::Look() {
  if (pending_) return std::exchange(pending_, std::nullopt).value();
  if (auto key = decoder_.Next()) return *key;
  // A sequence begun waits on its escape delay, which Read keeps.
  if (!decoder_.Incomplete() && Clock::now() < quiet_until_) return {};
  std::string key = Read(Duration::zero(), nullptr);
  if (key.empty()) quiet_until_ = Clock::now() + look_interval_;
  return key;
}

std::string TerminalKeys::ReadKeyOr(const WaitSource& also) {
  quiet_until_ = {};
  return Read(kForever, &also);
}

std::string TerminalKeys::Read(Duration timeout, const WaitSource* also) {
  const bool forever = timeout < Duration::zero();
  const Clock::time_point deadline = forever ? Clock::time_point::max() : Clock::now() + timeout;
  if (pending_) return std::exchange(pending_, std::nullopt).value();
  // The terminal is looked at once even when polling with no timeout.
  for (bool first = true;; first = false) {
    if (auto key = decoder_.Next()) return *key;
    Clock::time_point now = Clock::now();
    if (decoder_.Incomplete() && now >= escape_deadline_) {
      // The delay counts only while nothing more is waiting: a backlog read
      // late is the rest of a sequence, not keys of their own.
      if (!TakeWaitingInput()) {
        if (auto key = decoder_.Next(/*force=*/true)) return *key;
      }
      continue;
    }
    if (!forever && !first && now >= deadline) return {};
    if (WaitForInput(NextWait(forever, deadline, now), also)) {
      // A key that came in the same wait is taken first.
      if (auto key = decoder_.Next()) return *key;
      return {};
    }
  }
}

Duration TerminalKeys::NextWait(bool forever, Clock::time_point deadline,
                                Clock::time_point now) const {
  Duration wait = forever ? kForever : Duration(deadline - now);
  if (decoder_.Incomplete()) {
    const Duration escape_left = escape_deadline_ - now;
    wait = forever ? escape_left : std::min(wait, escape_left);
  }
  if (wait != kForever) wait = std::max(wait, Duration::zero());
  return wait;
}

bool TerminalKeys::WaitForInput(Duration wait, const WaitSource* also) {
  std::vector<pollfd> fds = {{input_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  if (also != nullptr) {
    for (int handle : also->Handles()) fds.push_back({handle, POLLIN, 0});
    for (int handle : also->WriteHandles()) fds.push_back({handle, POLLOUT, 0});
  }
  const int count = ::poll(fds.data(), fds.size(), PollMilliseconds(wait));
  if (count < 0) {
    if (errno == EINTR) return false;
    throw std::runtime_error("cannot wait for the terminal");
  }
  if (wake_fd_ >= 0 && (fds[1].revents & POLLIN) && on_wake_) on_wake_();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadTerminal();
  return std::any_of(fds.begin() + 2, fds.end(), [](const pollfd& fd) { return fd.revents != 0; });
}

bool TerminalKeys::KeyPending() {
  if (!pending_) pending_ = decoder_.Next();
  if (!pending_ && TakeWaitingInput()) pending_ = decoder_.Next();
  return pending_.has_value();
}

bool TerminalKeys::TakeWaitingInput() {
  pollfd fd{input_fd_, POLLIN, 0};
  if (::poll(&fd, 1, 0) <= 0 || (fd.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return false;
  ReadTerminal();
  return true;
}

void TerminalKeys::ReadTerminal() {
  std::array<char, kReadSize> buffer;
  const ssize_t got = ::read(input_fd_, buffer.data(), buffer.size());
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (got <= 0) throw std::runtime_error("the terminal has closed");
  decoder_.Push(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  escape_deadline_ = Clock::now() + escape_delay_;
}

}  // namespace vk
