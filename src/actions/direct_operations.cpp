#include "actions/direct_operations.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "console/cp437.hpp"
#include "console/failure.hpp"

namespace vk {

namespace fs = std::filesystem;

namespace {

// A name as a failure line shows it: the line has one row, so a long name is
// cut short and the reason after it still fits.
std::string Shown(const std::string& name) {
  constexpr std::size_t kShownLength = 12;
  if (name.size() <= kShownLength) return name;
  return name.substr(0, kShownLength - 3) + "...";
}

}  // namespace

void RenamePath(PathRenamer& renamer, const std::string& from, const std::string& to) {
  const std::error_code error =
      from.empty() || to.empty()
          ? std::make_error_code(std::errc::no_such_file_or_directory)
          : renamer.Rename(fs::path(Cp437ToHostText(from)), fs::path(Cp437ToHostText(to)));
  if (error) {
    throw ActionFailure("Rename " + Shown(from) + " to " + Shown(to) +
                        " failed: " + error.message());
  }
}

void CreateEmptyFile(const std::string& name) {
  const fs::path path(Cp437ToHostText(name));
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // A named pipe would keep the open waiting for a reader, a device would be
  // written to: only a plain file is cut to zero.
  if (!name.empty() && fs::exists(status) && !fs::is_regular_file(status)) {
    throw ActionFailure("Make file " + Shown(name) + " failed: " +
                        (fs::is_directory(status) ? "it is a directory" : "not a plain file"));
  }
  errno = 0;
  std::ofstream file;
  if (!name.empty()) file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file.is_open()) {
    const int reason = errno != 0 ? errno : ENOENT;
    throw ActionFailure("Make file " + Shown(name) +
                        " failed: " + std::generic_category().message(reason));
  }
  file.close();
  if (file.fail()) throw ActionFailure("Make file " + Shown(name) + " failed");
}

}  // namespace vk
