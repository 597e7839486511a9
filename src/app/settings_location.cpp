#include "app/settings_location.hpp"

#include <fstream>
#include <vector>

namespace vk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProgramDirectory = "velkarion";

}  // namespace

fs::path SettingsDirectoryFor(std::string_view xdg_config_home, std::string_view home) {
  // A relative XDG_CONFIG_HOME is to be ignored (the base-directory rules).
  if (!xdg_config_home.empty() && xdg_config_home.front() == '/')
    return fs::path(xdg_config_home) / kProgramDirectory;
  if (!home.empty()) return fs::path(home) / ".config" / kProgramDirectory;
  return {};
}

std::optional<std::string> ReadSmallRegularFile(const fs::path& path, std::uintmax_t most_bytes) {
  // Only a plain file is opened: a pipe of that name would wait for a writer
  // that never comes, a device would never end.
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size > most_bytes) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(most_bytes) + 1, '\0');
  try {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.bad()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(file.gcount()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // The file grew between the look and the read: no longer one of ours.
  if (bytes.size() > most_bytes) return std::nullopt;
  return bytes;
}

fs::path ChooseSettingsFile(const SettingsLocation& location, const SettingsFileRule& rule) {
  fs::path local = location.current / rule.name;
  if (location.directory.empty()) return local;
  const std::optional<std::string> bytes = ReadSmallRegularFile(local, rule.most_bytes);
  if (bytes && rule.reads_as_ours(*bytes)) return local;
  return location.directory / rule.name;
}

fs::path SettingsFileToWrite(const SettingsLocation& location, const SettingsFileRule& rule,
                             std::error_code& error) {
  error.clear();
  fs::path file = ChooseSettingsFile(location, rule);
  if (location.directory.empty() || file != location.directory / rule.name) return file;
  // Made from the top down, each new one closed to other users.
  std::vector<fs::path> missing;
  for (fs::path step = location.directory; !step.empty() && !fs::exists(step, error);
       step = step.parent_path()) {
    if (error) return file;
    missing.push_back(step);
    if (step == step.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, error) && error) return file;
    fs::permissions(*it, fs::perms::owner_all, error);
    if (error) return file;
  }
  return file;
}

}  // namespace vk
