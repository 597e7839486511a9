#pragma once

// The DOS devices. NUL, CON, PRN, AUX, LPT1-LPT3 and COM1-COM4, in any case,
// with or without an extension ("nul.txt") or a colon ("PRN:"), in any
// directory ("C:\TEMP\NUL"), name a device wherever a command takes a file
// name (a source, a target, a redirection), never a file: no file is ever
// made or opened under such a name. A host file that happens to carry one is
// still listed by DIR and matched by wildcards.
//
//   if (const auto device = DeviceNamed(typed)) {
//     auto out = WriteDevice(*device, invocation.out);   // or ReadDevice
//     if (!out->Write(bytes)) invocation.out.Line(DeviceFault(*device, true));
//     out->Commit(error);                                // ends CON's last line
//   }
//
// NUL swallows what is written and reads as empty; CON shows what is written
// on the console (as TYPE shows text, up to a Ctrl-Z) and reads the keyboard,
// echoing, line by line until Ctrl-Z or F6 and Enter; the printer and serial
// ports are not there to be reached, so writing and reading them fail and
// the caller shows DeviceFault ("Write fault error writing device PRN").

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/dos_host.hpp"

namespace vk::dos {

class Output;

enum class DeviceKind { kNul, kConsole, kPort };

struct Device {
  DeviceKind kind = DeviceKind::kNul;
  std::string name;  // as DOS names it in messages: "NUL", "CON", "LPT1"
};

// The device the last part of `typed` names (code page 437, as typed: a
// bare name or a path); nullopt when that part is not a device name.
std::optional<Device> DeviceNamed(std::string_view typed);

// A writer into `device`; Commit always succeeds.
std::unique_ptr<FileWriter> WriteDevice(const Device& device, Output& out);
// A reader of `device`. Reading CON throws Interrupted on Ctrl-C.
std::unique_ptr<HostFile> ReadDevice(const Device& device, Output& out);

// "Write fault error writing device PRN", or the read fault when not `writing`.
std::string DeviceFault(const Device& device, bool writing);

}  // namespace vk::dos
