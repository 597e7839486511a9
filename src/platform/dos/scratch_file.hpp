#pragma once

// The DOS layer's scratch files on this host: an unnamed file in the
// temporary directory ($TMPDIR, else /tmp), never linked into it (or
// unlinked at once where the file system cannot make one unnamed), so
// nothing is left behind however the program ends.

#include <memory>
#include <system_error>

#include "dos/dos_host.hpp"

namespace vk {

std::unique_ptr<ScratchFile> MakeHostScratchFile(std::error_code& error);

}  // namespace vk
