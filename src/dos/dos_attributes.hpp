#pragma once

// The DOS attributes of host files: R is the write permission, A, S and H
// are kept in the extended attribute user.DOSATTRIB in the form Samba keeps
// them (so a file shared through Samba shows the same attributes), and a
// name beginning with a dot is always hidden.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dos/directory_entries.hpp"

namespace vk {
class DosUtilityHost;
}

namespace vk::dos {

inline constexpr const char* kDosAttribName = "user.DOSATTRIB";

// Where the attribute word sits in a user.DOSATTRIB value.
struct DosAttribBlob {
  std::uint32_t attributes = 0;
  std::size_t offset = 0;  // of the attribute word; 0 for the bare hex text
  bool binary = false;     // the NDR form (versions 1 to 5), not the bare hex text
};

// Reads a user.DOSATTRIB value: the bare "0x20" text of old Samba versions,
// or the NDR-encoded record of versions 1 to 5 (an ASCII hex text, the
// version, then the version's fields). nullopt for anything else, or when
// the record says its attribute word is not valid.
std::optional<DosAttribBlob> ParseDosAttrib(std::string_view value);

// The value to store for `attributes`: `previous` with its attribute word
// replaced when it is a record this reads (its other fields, such as the
// creation time, kept), else a new version 4 record.
std::string EncodeDosAttrib(std::uint32_t attributes, std::string_view previous);

// Why changing attributes failed.
enum class AttributeChange { kDone, kNoExtendedAttributes, kFailed };

// The write permissions +R took from files in this run, by host path, so
// that -R gives back what each had.
using TakenWriteBits = std::unordered_map<std::string, std::filesystem::perms>;

// Sets the attributes of `path` to `bits` (attr:: R, H, S, A): R by the
// write permission, all of them in user.DOSATTRIB when any of A, S or H
// differs from what is kept. The record is written while the file can be
// written (a read-only file is given its write permission back meanwhile,
// as the host refuses the record otherwise), and either every change is
// made or none (kFailed). Without extended attributes, R still changes
// (kNoExtendedAttributes). -R gives back the write bits `taken` holds for
// the file, else those the host gives new files.
AttributeChange ChangeAttributes(DosUtilityHost& host, const std::filesystem::path& path,
                                 std::uint8_t old_bits, std::uint8_t bits, TakenWriteBits& taken);

}  // namespace vk::dos
