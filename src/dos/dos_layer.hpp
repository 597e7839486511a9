#pragma once

#include <memory>
#include <string>

#include "actions/command_interpreter.hpp"
#include "dos/dos_host.hpp"
#include "dos/session.hpp"

namespace vk {

class Machine;
namespace dos {
class Shell;
}

// The built-in DOS command layer: runs the program's command lines in-process
// on the console, for hosts without a DOS command interpreter. Its drives,
// current directories and environment live as long as it does, and so does
// its shell, made for the first line on that line's console (and again after
// a line that ended by an exception): every line is run on that console.
class DosCommandLayer : public CommandInterpreter {
 public:
  // Takes the drives of `host`, the process's working directory and the
  // host's PATH as they are now.
  explicit DosCommandLayer(DosHost& host);
  // MEM and CHKDSK report the memory of `machine`.
  DosCommandLayer(DosHost& host, Machine& machine);
  DosCommandLayer(const DosCommandLayer&) = delete;
  DosCommandLayer& operator=(const DosCommandLayer&) = delete;
  ~DosCommandLayer() override;

  // Throws std::logic_error for a console other than the first line's.
  void Run(const std::string& line, Console& console) override;
  // A line (not the interactive prompt) changed what the screen shows.
  bool LastRunShowedOutput() const override { return showed_output_; }

  dos::Session& GetSession() { return session_; }

 private:
  DosHost& host_;
  dos::Session session_;
  std::unique_ptr<dos::Shell> shell_;
  bool showed_output_ = false;
};

}  // namespace vk
