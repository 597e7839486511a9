#include "dos/dos_attributes.hpp"

#include <charconv>

#include "dos/utility_host.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t kKept = attr::kHidden | attr::kSystem | attr::kArchive;
constexpr std::uint32_t kValidAttributes = 0x1;  // XATTR_DOSINFO_ATTRIB
constexpr std::size_t kMaxHexText = 16;

std::uint32_t Word(std::string_view bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

void PutWord(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

std::size_t Align(std::size_t offset, std::size_t to) {
  return (offset + to - 1) / to * to;
}

std::optional<std::uint32_t> HexText(std::string_view text) {
  if (text.size() < 3 || text.size() > kMaxHexText || text[0] != '0' ||
      (text[1] != 'x' && text[1] != 'X'))
    return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, failed] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
  if (failed != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<DosAttribBlob> ParseDosAttrib(std::string_view value) {
  const std::size_t nul = value.find('\0');
  if (nul == std::string_view::npos) {  // the bare text, without its NUL
    const auto bits = HexText(value);
    if (!bits) return std::nullopt;
    return DosAttribBlob{*bits, 0, false};
  }
  std::size_t at = Align(nul + 1, 2);
  if (at >= value.size()) {
    const auto bits = HexText(value.substr(0, nul));
    if (!bits) return std::nullopt;
    return DosAttribBlob{*bits, 0, false};
  }
  if (at + 2 > value.size()) return std::nullopt;
  const std::uint32_t version = Word(value, at, 2);
  if (version == 0xFFFF) {  // a record that only carries the hex text
    const auto bits = HexText(value.substr(0, nul));
    if (!bits) return std::nullopt;
    return DosAttribBlob{*bits, 0, false};
  }
  // The version's fields follow as a union: its level again, each part
  // aligned to four bytes.
  at = Align(at + 2, 4);
  if (version < 1 || version > 5 || at + 2 > value.size() || Word(value, at, 2) != version)
    return std::nullopt;
  at = Align(at + 2, 4);
  if (version == 1) {  // the attribute word comes first
    if (at + 4 > value.size()) return std::nullopt;
    return DosAttribBlob{Word(value, at, 4), at, true};
  }
  if (at + 8 > value.size()) return std::nullopt;
  if (version >= 3 && (Word(value, at, 4) & kValidAttributes) == 0) return std::nullopt;
  return DosAttribBlob{Word(value, at + 4, 4), at + 4, true};
}

std::string EncodeDosAttrib(std::uint32_t attributes, std::string_view previous) {
  if (const auto old = ParseDosAttrib(previous); old && old->binary) {
    std::string value(previous);
    constexpr std::uint32_t kDosBits = 0x37;  // R, H, S, D, A: the rest is kept
    PutWord(value, old->offset, (old->attributes & ~kDosBits) | attributes, 4);
    return value;
  }
  // An empty hex text, so the fields fall on the offsets every reader
  // expects: version 4 at 2, its level at 4, then valid flags, attributes,
  // and the two times (left unset).
  std::string value(32, '\0');
  PutWord(value, 2, 4, 2);
  PutWord(value, 4, 4, 2);
  PutWord(value, 8, kValidAttributes, 4);
  PutWord(value, 12, attributes, 4);
  return value;
}

namespace {

constexpr fs::perms kWriteBits =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// R on (the write bits taken, and noted) or off (those noted given back,
// else what a new file would get); false when the host refuses.
bool SetReadOnly(DosUtilityHost& host, const fs::path& path, bool read_only,
                 TakenWriteBits& taken) {
  std::error_code error;
  const fs::perms now = fs::status(path, error).permissions();
  if (error) return false;
  if (read_only) {
    fs::permissions(path, kWriteBits, fs::perm_options::remove, error);
    if (!error) taken[path.string()] = now & kWriteBits;
    return !error;
  }
  const auto noted = taken.find(path.string());
  const fs::perms back =
      (noted != taken.end() ? noted->second : host.NewFilePermissions() & kWriteBits) |
      fs::perms::owner_write;
  fs::permissions(path, back, fs::perm_options::add, error);
  if (!error && noted != taken.end()) taken.erase(noted);
  return !error;
}

// Writes the record of `bits`, lending a read-only file its owner's write
// permission meanwhile: the host takes a record only for a file that can be
// written.
XattrStatus WriteRecord(DosUtilityHost& host, const fs::path& path, std::uint8_t bits,
                        std::string_view previous) {
  std::error_code error;
  std::uint32_t word = bits & (kKept | attr::kReadOnly);
  if (fs::is_directory(path, error)) word |= attr::kDirectory;
  const fs::perms now = fs::status(path, error).permissions();
  bool lent = false;
  if (!error && (now & fs::perms::owner_write) == fs::perms::none) {
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
    lent = !error;
  }
  const XattrStatus written =
      host.WriteXattr(path, kDosAttribName, EncodeDosAttrib(word, previous));
  if (lent) fs::permissions(path, now, fs::perm_options::replace, error);
  return written;
}

}  // namespace

AttributeChange ChangeAttributes(DosUtilityHost& host, const fs::path& path, std::uint8_t old_bits,
                                 std::uint8_t bits, TakenWriteBits& taken) {
  const bool read_only = (bits & attr::kReadOnly) != 0;
  const bool read_only_changes = ((old_bits ^ bits) & attr::kReadOnly) != 0;
  // -R before the record and +R after it, so each step can be undone when a
  // later one is refused.
  if (read_only_changes && !read_only && !SetReadOnly(host, path, false, taken))
    return AttributeChange::kFailed;
  std::string previous;
  const bool record_changes = ((old_bits ^ bits) & kKept) != 0;
  XattrStatus written = XattrStatus::kDone;
  if (record_changes) {
    written = host.ReadXattr(path, kDosAttribName, previous);
    if (written != XattrStatus::kUnsupported) written = WriteRecord(host, path, bits, previous);
  }
  if (written == XattrStatus::kDone || written == XattrStatus::kUnsupported) {
    if (!read_only_changes || !read_only || SetReadOnly(host, path, true, taken)) {
      return written == XattrStatus::kDone ? AttributeChange::kDone
                                           : AttributeChange::kNoExtendedAttributes;
    }
    if (record_changes && written == XattrStatus::kDone)
      WriteRecord(host, path, old_bits, previous);
  }
  if (read_only_changes && !read_only) SetReadOnly(host, path, true, taken);  // as it was
  return AttributeChange::kFailed;
}

}  // namespace vk::dos
