#pragma once

#include <string>

#include "actions/command_interpreter.hpp"
#include "dos/dos_host.hpp"
#include "dos/session.hpp"

namespace vk {

class Machine;

// The built-in DOS command layer: runs the program's command lines in-process
// on the console, for hosts without a DOS command interpreter. Its drives,
// current directories and environment live as long as it does.
class DosCommandLayer : public CommandInterpreter {
 public:
  // Takes the drives of `host`, the process's working directory and the
  // host's PATH as they are now.
  explicit DosCommandLayer(DosHost& host);
  // MEM and CHKDSK report the memory of `machine`.
  DosCommandLayer(DosHost& host, Machine& machine);
  DosCommandLayer(const DosCommandLayer&) = delete;
  DosCommandLayer& operator=(const DosCommandLayer&) = delete;

  void Run(const std::string& line, Console& console) override;

  dos::Session& GetSession() { return session_; }

 private:
  DosHost& host_;
  dos::Session session_;
};

}  // namespace vk
