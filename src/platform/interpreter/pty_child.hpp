#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace vk {

// A program started on the slave side of a new pseudo-terminal, in a session
// of its own with that terminal as its controlling terminal. It shares the
// program's current directory and umask (clone with CLONE_FS): a directory
// change it makes is the program's own afterwards, as the interpreter of a
// single-tasking system changes the system's current directory.
//
// While it lives, SIGCHLD writes to a pipe (EventFd), so a wait can watch
// the child's end (or stop) beside its output. One child at a time.
//
// The terminal's slave side stays open here too while the child lives, so
// that what was typed to the child and never read can be taken back
// (UnreadInput) before it is closed.
class PtyChild {
 public:
  // Starts `path` with `arguments` (argv[1] on) on a rows x columns terminal.
  // Its standard input and output are the terminal, or the descriptors
  // `input` and `output` when those are not -1 (the ends of pipes; the
  // child gets them as 0 and 1, the caller keeps its own). Throws
  // ActionFailure when the terminal cannot be made or the program cannot be
  // started.
  PtyChild(const std::string& path, const std::vector<std::string>& arguments, int rows,
           int columns, int input = -1, int output = -1);
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  int Master() const { return master_; }  // non-blocking
  // Readable when the child may have ended or stopped: look with Ended().
  int EventFd() const { return events_[0]; }
  // True once the program has ended (it is then reaped). A program found
  // stopped is continued.
  bool Ended();
  // What was typed to the child (written to the master side) and not read
  // by it: the terminal's input queue, the line being edited included.
  // Taking it empties the queue.
  std::string UnreadInput();
  // Once ended: its exit status, or 128 + the number of the signal that
  // ended it.
  int Status() const { return status_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  int events_[2] = {-1, -1};
  struct sigaction previous_child_action_ {};
};

}  // namespace vk
