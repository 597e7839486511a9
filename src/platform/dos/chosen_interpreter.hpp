#pragma once

#include <optional>
#include <string>

#include "actions/command_interpreter.hpp"
#include "dos/dos_layer.hpp"
#include "platform/dos/host_dos.hpp"
#include "platform/interpreter/comspec_interpreter.hpp"

namespace vk {

class Machine;

// The interpreter of the command items, chosen once, at construction: the one
// COMSPEC names, or the built-in DOS command layer when COMSPEC is unset or
// empty. The layer, and the host's drive map it reads, is made for the first
// command line, so a run that starts none never reads the mount table for it.
class ChosenInterpreter : public CommandInterpreter {
 public:
  // MEM and CHKDSK of the built-in layer report the memory of `machine`.
  explicit ChosenInterpreter(Machine& machine);

  void Run(const std::string& line, Console& console) override;
  // The built-in layer's answer; COMSPEC's output is never held.
  bool LastRunShowedOutput() const override {
    return dos_layer_.has_value() && dos_layer_->LastRunShowedOutput();
  }

 private:
  Machine& machine_;
  bool built_in_ = false;
  ComspecInterpreter comspec_;
  std::optional<HostDos> dos_host_;
  std::optional<DosCommandLayer> dos_layer_;
};

}  // namespace vk
