#pragma once

// A directory of a test's own under the temporary directory, removed afterwards.

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace vk::e2e {

class ScratchDirectory {
 public:
  explicit ScratchDirectory(std::string_view purpose = "scratch")
      : path_(std::filesystem::temp_directory_path() / ("velkarion-" + std::string(purpose) + "-" +
                                                        std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Entries in the directory (or in `sub`), a leftover temporary file included.
  int Entries(const std::string& sub = "") const {
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_ / sub))
      ++entries;
    return entries;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace vk::e2e
