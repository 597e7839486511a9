#pragma once

#include <string_view>

namespace vk {

struct TerminalSize {
  int rows = 25;
  int columns = 80;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// Owns the controlling terminal while the program runs: raw input with the
// signal keys off (Ctrl-C, Ctrl-Z and Ctrl-\ are keys), no echo, no line
// wrap, and a self-pipe that wakes the key loop on resize and resume.
// The terminal is given back (modes, colours, cursor shown, late input
// dropped) on every way out: destruction, exit(), an uncaught exception,
// SIGINT, SIGTERM, SIGHUP, SIGQUIT and the fatal faults sent or raised
// (restored, then the signal goes to the handling it had before the session,
// a sanitizer's report included), a sanitizer's end, and SIGTSTP (restored,
// and set up again on SIGCONT).
// The main screen is kept: the last picture stays where the program left it.
// Leaving by its own way (destruction, Restore) the cursor stays where the
// last flush put it; on every other way out (a signal, a stop, an uncaught
// failure, exit()) the bytes of SetLeaveBelow put it on a new line under the
// picture first.
//
// One session at a time; signal handlers find it through static state.
class TerminalSession {
 public:
  // Throws std::runtime_error when there is no controlling terminal.
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int InputFd() const;  // the terminal, for reading keys
  int WakeFd() const;   // readable after a resize or a resume; see TakeEvents
  // Writes all of `bytes` with one write() where the terminal takes it; a
  // terminal that has gone away swallows it.
  void Write(std::string_view bytes);
  // The terminal's size; 80x25 when it does not say.
  TerminalSize Size() const;

  struct Events {
    bool resized = false;
    bool resumed = false;  // continued after a stop: the picture may be gone
  };
  // What happened since the last call; empties the wake pipe.
  Events TakeEvents();

  // Gives the terminal back now (idempotent); the destructor does it too.
  void Restore();

  // The bytes that put the cursor on a new line below the picture as it now
  // stands (at most 64 are kept; empty: none, the cursor is there already).
  void SetLeaveBelow(std::string_view bytes);
};

}  // namespace vk
