#pragma once

// What the built-in DOS layer's end-to-end tests share: the prompt of
// "Shell to Dos", a directory's names and a file's bytes as they are on
// disk, and a wait for a file to be made or touched there.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

#include "e2e/harness.hpp"

namespace vk::e2e {

inline constexpr std::string_view kDosMenuA = "Display Information About Professional Velkarion.";

inline std::set<std::string> NamesIn(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename());
  return names;
}

inline std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The DOS prompt of "Shell to Dos", the program working in its own
// temporary directory.
inline void OpenPrompt(Program& program) {
  ASSERT_TRUE(program.WaitForRowText(25, kDosMenuA)) << program.Screen().ScreenText();
  program.Type("x1");
  ASSERT_TRUE(program.WaitForText(">")) << program.Screen().ScreenText();
}

// Waits until something happens (what `watcher` watches for) to a file
// whose name begins with one of `prefixes`.
inline bool WaitForEvent(int watcher, std::initializer_list<std::string_view> prefixes) {
  std::array<char, 4096> events{};
  for (int tries = 0; tries < 1000; ++tries) {
    const ssize_t got = read(watcher, events.data(), events.size());
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
      const std::string_view name(event->len > 0 ? event->name : "");
      for (const std::string_view prefix : prefixes)
        if (!name.empty() && name.starts_with(prefix)) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    usleep(10000);
  }
  return false;
}

}  // namespace vk::e2e
