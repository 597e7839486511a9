#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/host.hpp"
#include "platform/terminal/key_decoder.hpp"

namespace vk {

class TerminalSession;
class TerminalDisplay;
struct Terminfo;

// Keys from the terminal. A wait polls the terminal, a wake descriptor and,
// in ReadKeyOr, a further source together; when the wake descriptor fires
// (resize, resume) it calls `on_wake` (which repaints) and goes on waiting.
class TerminalKeys : public KeySource {
 public:
  // Bytes that may begin a longer sequence (a lone Esc) are taken as they
  // stand once this much time has passed with no further byte waiting.
  static constexpr std::chrono::milliseconds kEscapeDelay{25};
  // A look that does not wait, within this much time of one that found
  // nothing, finds nothing again without asking the terminal. Long output
  // looks for Ctrl-C at every line, and a poll of the terminal per line
  // costs it a third of its time; a key is still seen within this delay.
  static constexpr std::chrono::milliseconds kLookInterval{1};

  TerminalKeys(int input_fd, int wake_fd, const Terminfo& terminfo, std::function<void()> on_wake,
               Duration escape_delay = kEscapeDelay, Duration look_interval = kLookInterval);
  // Keys of the session's terminal, which `terminfo` describes; a resize or
  // resume repaints `display`.
  TerminalKeys(TerminalSession& session, TerminalDisplay& display, const Terminfo& terminfo);

  std::string ReadKey(Duration timeout) override;
  std::string ReadKeyOr(const WaitSource& also) override;
  bool KeyPending() override;

 private:
  std::string Read(Duration timeout, const WaitSource* also);
  // ReadKey with no time to wait: the terminal asked at most once per look
  // interval while nothing comes.
  std::string Look();
  // How long the next wait may last: until `deadline` (unless `forever`),
  // and while a sequence is incomplete no longer than its escape delay.
  Duration NextWait(bool forever, std::chrono::steady_clock::time_point deadline,
                    std::chrono::steady_clock::time_point now) const;
  // Waits up to `wait` for the terminal, the wake descriptor and `also`, and
  // takes what the terminal sent; true when `also` is ready. Throws when the
  // terminal has closed.
  bool WaitForInput(Duration wait, const WaitSource* also);
  // Takes bytes the terminal has already sent, without waiting; true if any.
  bool TakeWaitingInput();
  void ReadTerminal();

  int input_fd_;
  Duration escape_delay_;
  Duration look_interval_;
  int wake_fd_;
  std::function<void()> on_wake_;
  KeyDecoder decoder_;
  std::optional<std::string> pending_;  // a key KeyPending found, taken next
  // When held bytes may be taken as they stand: kEscapeDelay after the last
  // bytes arrived.
  std::chrono::steady_clock::time_point escape_deadline_{};
  // Until when a look that does not wait answers "nothing" by itself.
  std::chrono::steady_clock::time_point quiet_until_{};
};

}  // namespace vk
