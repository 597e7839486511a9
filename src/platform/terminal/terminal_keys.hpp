#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "console/host.hpp"
#include "platform/terminal/key_decoder.hpp"

namespace vk {

class TerminalSession;
class TerminalDisplay;

// Keys from the terminal. ReadKey waits in poll() on the terminal and on a
// wake descriptor; when the wake descriptor fires (resize, resume) it calls
// `on_wake` (which repaints) and goes on waiting.
class TerminalKeys : public KeySource {
 public:
  // A lone Esc is taken as the Esc key once this much time passes without
  // the rest of a sequence.
  static constexpr std::chrono::milliseconds kEscapeDelay{25};

  TerminalKeys(int input_fd, int wake_fd, std::string_view term, std::function<void()> on_wake,
               Duration escape_delay = kEscapeDelay);
  // Keys of the session's terminal ($TERM); a resize or resume repaints `display`.
  TerminalKeys(TerminalSession& session, TerminalDisplay& display);

  std::string ReadKey(Duration timeout) override;

 private:
  // Takes what the terminal sends within `wait`; throws when it has closed.
  void WaitForInput(Duration wait);

  int input_fd_;
  Duration escape_delay_;
  int wake_fd_;
  std::function<void()> on_wake_;
  KeyDecoder decoder_;
  // When held bytes (a lone Esc) are taken as they stand: kEscapeDelay after
  // the last byte arrived.
  std::chrono::steady_clock::time_point escape_deadline_{};
};

}  // namespace vk
