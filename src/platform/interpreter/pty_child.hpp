#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vk {

// A program started on the slave side of a new pseudo-terminal, in a session
// of its own with that terminal as its controlling terminal. It shares the
// program's current directory and umask (clone with CLONE_FS): a directory
// change it makes is the program's own afterwards, as the interpreter of a
// single-tasking system changes the system's current directory.
class PtyChild {
 public:
  // Starts `path` with `arguments` (argv[1] on) on a rows x columns terminal.
  // Throws ActionFailure when the terminal cannot be made or the program
  // cannot be started.
  PtyChild(const std::string& path, const std::vector<std::string>& arguments, int rows,
           int columns);
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  int Master() const { return master_; }  // non-blocking
  // True once the program has ended (it is then reaped). A program found
  // stopped is continued.
  bool Ended();

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
};

}  // namespace vk
