#pragma once

// The files being written that a signal ending the program must not leave
// behind: a temporary file not yet renamed into place is removed, a file
// appended to is cut back to the length it had. The set lives in a fixed
// table of lock-free slots, so the signal handler reaches it without
// allocating or locking.
//
//   const int slot = ReservePartialFile();           // -1: the table is full
//   ... create the file ...
//   ArmPartialTemporary(slot, directory_fd, name);   // or ArmPartialAppend
//   ... write ...
//   ReleasePartialFile(slot);                        // committed or cleaned up
//
// Reserve, create and arm with ScopedSignalBlock held, so a signal cannot
// land between the creation and the arming.

#include <sys/types.h>

#include <signal.h>

namespace vk {

// Installs the handlers of SIGHUP, SIGINT, SIGQUIT, SIGTERM and SIGPIPE that
// clean the table up and then end the program by the signal's default
// action. Call it once at start, before any other handler of these signals
// is installed (those that chain to the previous handler then reach this
// one). A signal ignored at start (nohup) stays ignored.
void CleanPartialFilesOnSignals();

// A free slot, or -1 when every slot is taken.
int ReservePartialFile();
// The slot holds the temporary file `name` (at most 255 bytes) in the
// directory open as `directory_fd`: a signal removes it.
void ArmPartialTemporary(int slot, int directory_fd, const char* name);
// The slot holds the file open as `fd`, `length` bytes long before it was
// appended to: a signal cuts it back to that length.
void ArmPartialAppend(int slot, int fd, off_t length);
// The slot is free again (its file committed or already cleaned up).
void ReleasePartialFile(int slot);

// What a signal handler would do now: every armed slot cleaned up. For the
// tests; the handlers call it themselves.
void CleanPartialFiles();

// Holds the signals the handlers above catch off in this thread for its
// lifetime; they are delivered when it ends.
class ScopedSignalBlock {
 public:
  ScopedSignalBlock();
  ~ScopedSignalBlock();
  ScopedSignalBlock(const ScopedSignalBlock&) = delete;
  ScopedSignalBlock& operator=(const ScopedSignalBlock&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace vk
