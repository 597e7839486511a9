#pragma once

// The tables that turn probe codes into the names the screens show.

#include <string>

namespace vk {

// The machine name for the BIOS model and submodel bytes.
std::string MachineName(int model, int submodel);
// "" for an unknown code.
std::string ProcessorName(int processor);
std::string CoprocessorName(int coprocessor, int processor);
std::string MemoryManagerName(int code);
std::string VideoAdapterName(int code);
// Notes of the operating-system screen; "" when the code has none.
std::string DrDosNote(int code);
std::string OemName(int oem);
std::string MouseTypeName(int type);
std::string FloppyTypeText(int type);
std::string ShellMemoryText(int type);

}  // namespace vk
