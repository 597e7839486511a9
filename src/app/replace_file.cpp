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

// The file a write through `path` would reach: symbolic links followed, each
// relative one from the directory that holds it.
std::error_code WriteTarget(fs::path& path) {
  for (int links = 0; links < kMostLinksFollowed; ++links) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::is_symlink(status)) return {};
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

std::error_code ReplaceFile(const fs::path& path, std::string_view bytes) {
  fs::path target = path;
  if (std::error_code error = WriteTarget(target)) return error;
  fs::path temporary;
  std::error_code error;
  std::FILE* file = CreateTemporary(target, temporary, error);
  if (file == nullptr) return error;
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

}  // namespace vk
