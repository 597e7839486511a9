#pragma once

// The writers of users' files on this host (DosHost::WriteFile): a
// temporary file created exclusively beside the target and renamed over it
// at Commit, or an append cut back unless committed; both armed in the table
// of partial files, so a signal that ends the program cleans them up. Where
// the file system lets it, a new file or a replacement is written instead as
// a file without a name in the target's directory (O_TMPFILE), named at
// Commit: until then it leaves nothing behind however the program ends.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "dos/dos_host.hpp"
#include "platform/dos/host_files.hpp"

namespace vk {

// Whether a file may be written without a name until Commit (it is, on file
// systems that have them); the tests turn it off to take the way of those
// that do not.
void UseUnnamedFiles(bool use);

// The writer of `path`, a symbolic link there followed to the file it names.
std::unique_ptr<FileWriter> WriteHostFile(const std::filesystem::path& path, WriteMode mode,
                                          std::error_code& error);

// The writer of the plain file `name` in `directory`; a link under that name
// is refused, never followed.
std::unique_ptr<FileWriter> WriteFileIn(Descriptor directory, const std::string& name,
                                        WriteMode mode, std::error_code& error);
// The same in a directory whose descriptor the writer shares.
std::unique_ptr<FileWriter> WriteFileIn(const SharedDescriptor& directory, const std::string& name,
                                        WriteMode mode, std::error_code& error);

}  // namespace vk
