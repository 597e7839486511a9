#include "app/replace_file.hpp"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace vk {

namespace {

namespace fs = std::filesystem;

// As the kernel's limit on links followed in one lookup.
constexpr int kMostLinksFollowed = 40;
constexpr int kMostNameTries = 100;

std::error_code LastError() {
  return {errno != 0 ? errno : EIO, std::generic_category()};
}

// A link in /proc, as /dev/stdout and /dev/fd/N lead to: the name stands
// for a file the process has open, not for a place in a directory.
bool DescriptorLink(const fs::path& link) {
  std::error_code ignored;
  return fs::weakly_canonical(link.parent_path(), ignored).string().starts_with("/proc/");
}

// The file a write through `path` would reach: symbolic links followed, each
// relative one from the directory that holds it. Sets `through_descriptor`
// when one of them is a descriptor's link.
std::error_code WriteTarget(fs::path& path, bool* through_descriptor = nullptr) {
  for (int links = 0; links < kMostLinksFollowed; ++links) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::is_symlink(status)) return {};
    if (through_descriptor != nullptr && DescriptorLink(path)) *through_descriptor = true;
    const fs::path link = fs::read_symlink(path, error);
    if (error) return error;
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

std::string UniqueSuffix(std::mt19937& random) {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string suffix = ".";
  for (int k = 0; k < 6; ++k) suffix += kLetters[pick(random)];
  return suffix;
}

// Creates a new file beside `target`; "x" makes the creation exclusive, so
// neither a file nor a link planted under that name is ever written through.
std::FILE* CreateTemporary(const fs::path& target, fs::path& temporary, std::error_code& error) {
  std::mt19937 random(std::random_device{}());
  for (int tries = 0; tries < kMostNameTries; ++tries) {
    temporary = target;
    temporary += UniqueSuffix(random);
    errno = 0;
    if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) return file;
    if (errno != EEXIST) break;
  }
  error = LastError();
  return nullptr;
}

std::error_code WriteAndClose(std::FILE* file, std::string_view bytes) {
  errno = 0;
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  std::error_code error = written ? std::error_code{} : LastError();
  if (std::fclose(file) != 0 && !error) error = LastError();
  return error;
}

}  // namespace

std::error_code CreateNewFile(const fs::path& path, std::string_view bytes) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (file == nullptr) return LastError();
  const std::error_code error = WriteAndClose(file, bytes);
  if (error) {
    std::error_code ignored;
    fs::remove(path, ignored);
  }
  return error;
}

namespace {

// ReplaceFile, telling too whether the temporary file could be made at all.
std::error_code Replace(const fs::path& path, std::string_view bytes, bool& no_temporary) {
  no_temporary = false;
  fs::path target = path;
  if (std::error_code error = WriteTarget(target)) return error;
  fs::path temporary;
  std::error_code error;
  std::FILE* file = CreateTemporary(target, temporary, error);
  if (file == nullptr) {
    no_temporary = true;
    return error;
  }
  error = WriteAndClose(file, bytes);
  if (!error) {
    std::error_code ignored;
    const fs::file_status old = fs::status(target, ignored);
    if (fs::is_regular_file(old)) fs::permissions(temporary, old.permissions(), ignored);
    fs::rename(temporary, target, error);
  }
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
  return error;
}

// Opens what exists under `path` for writing, as a shell's redirection does
// (a device, a pipe or a terminal is not truncated; a regular file is).
std::error_code WriteInto(const fs::path& path, std::string_view bytes) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return LastError();
  return WriteAndClose(file, bytes);
}

}  // namespace

std::error_code ReplaceFile(const fs::path& path, std::string_view bytes) {
  bool no_temporary = false;
  return Replace(path, bytes, no_temporary);
}

std::error_code WriteOutputFile(const fs::path& path, std::string_view bytes) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::is_directory(status)) return std::make_error_code(std::errc::is_a_directory);
  fs::path target = path;
  bool through_descriptor = false;
  if (std::error_code loop = WriteTarget(target, &through_descriptor)) return loop;
  if (through_descriptor || (fs::exists(status) && !fs::is_regular_file(status)))
    return WriteInto(path, bytes);
  bool no_temporary = false;
  error = Replace(path, bytes, no_temporary);
  // A directory that takes no new file, a file that can be written: in place.
  const bool refused = error == std::errc::permission_denied ||
                       error == std::errc::operation_not_permitted ||
                       error == std::errc::read_only_file_system;
  if (no_temporary && refused && fs::is_regular_file(status)) return WriteInto(path, bytes);
  return error;
}

}  // namespace vk
