#pragma once

// Directories nested deeper than the host's path limit (PATH_MAX), made and
// removed one level at a time relative to the last, since no call that
// takes the whole path can reach their bottom.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

namespace vk::test {

// The name of each level: long, so few levels pass the limit.
inline std::string DeepLevelName(int level) {
  return "level" + std::to_string(level) + std::string(200, 'x');
}

// Makes `levels` directories one inside another under `root`, and in the
// last one the file `file` holding `content`. True when all were made.
inline bool MakeDeepTree(const std::filesystem::path& root, int levels, const std::string& file,
                         const std::string& content) {
  int at = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int level = 1; at >= 0 && level <= levels; ++level) {
    const std::string name = DeepLevelName(level);
    const int next = mkdirat(at, name.c_str(), 0755) == 0
                         ? openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                         : -1;
    close(at);
    at = next;
  }
  if (at < 0) return false;
  const int fd = openat(at, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  close(at);
  if (fd < 0) return false;
  const bool written =
      write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  close(fd);
  return written;
}

// What the file `file` in the last of `levels` levels under `root` holds;
// empty when it cannot be read.
inline std::string ReadDeep(const std::filesystem::path& root, int levels,
                            const std::string& file) {
  int at = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int level = 1; at >= 0 && level <= levels; ++level) {
    const int next = openat(at, DeepLevelName(level).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(at);
    at = next;
  }
  const int fd = at >= 0 ? openat(at, file.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (at >= 0) close(at);
  std::string content;
  char buffer[4096];
  for (ssize_t got; fd >= 0 && (got = read(fd, buffer, sizeof buffer)) > 0;)
    content.append(buffer, static_cast<std::size_t>(got));
  if (fd >= 0) close(fd);
  return content;
}

// Removes `name` in the directory `parent` and everything below it.
inline void RemoveBelow(int parent, const char* name) {
  struct stat status {};
  if (fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISDIR(status.st_mode)) {
    unlinkat(parent, name, 0);
    return;
  }
  const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (DIR* directory = fd >= 0 ? fdopendir(fd) : nullptr) {
    while (const dirent* entry = readdir(directory)) {
      const std::string entry_name = entry->d_name;
      if (entry_name != "." && entry_name != "..") RemoveBelow(dirfd(directory), entry->d_name);
    }
    closedir(directory);
  }
  unlinkat(parent, name, AT_REMOVEDIR);
}

// Removes the levels MakeDeepTree made under `root`.
inline void RemoveDeepTree(const std::filesystem::path& root) {
  const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  RemoveBelow(fd, DeepLevelName(1).c_str());
  close(fd);
}

// Enough levels under `root` for the path of the last to pass PATH_MAX.
inline int LevelsPastPathLimit(const std::filesystem::path& root) {
  const std::size_t per_level = DeepLevelName(10).size() + 1;
  return static_cast<int>((PATH_MAX - root.native().size()) / per_level) + 2;
}

}  // namespace vk::test
