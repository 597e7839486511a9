#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/catalogue.hpp"
#include "app/menu_engine.hpp"
#include "app/settings.hpp"
#include "support/fakes.hpp"

namespace vk::test {

// The bytes of a file (empty when it cannot be read), and a file made of `bytes`.
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
inline void PutFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh directory under the system's temporary directory, removed afterwards.
class TempDirectory {
 public:
  TempDirectory() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Random part: two builds' suites may run at once.
    std::string name = std::string("vk_app_") + std::to_string(std::random_device{}()) + "_" +
                       info->test_suite_name() + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path SettingsFile() const { return path_ / "Menu.dat"; }
  // The directory as both the settings directory and the current one.
  SettingsLocation Location() const { return {path_, path_}; }
  void Write(const std::string& bytes) const {
    std::ofstream(SettingsFile(), std::ios::binary) << bytes;
  }
  std::string Read() const {
    std::ifstream file(SettingsFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

// The menu engine on a fake console, with the blanker's tones recorded.
struct MenuFixture : ConsoleFixture {
  MenuCatalogue catalogue = FillCatalogue();
  MenuSettings settings;
  struct Tone {
    double frequency_hz;
    double ticks;
    LocalTime at;
  };
  std::vector<Tone> tones;
  ToneFn tone = [this](double frequency_hz, double ticks) {
    tones.push_back({frequency_hz, ticks, clock.Now()});
  };

  std::optional<SelectionCode> Pick() {
    return RunMenu(console, tone, catalogue, settings, kTopLineMessage);
  }
  const Screen& screen() const { return console.GetScreen(); }
  std::string Text(int row, int first, int last) const {
    return RowText(screen(), row, first, last);
  }
};

// `text` repeated `count` times (UTF-8 box glyphs in expectations).
inline std::string Times(const std::string& text, int count) {
  std::string out;
  for (int k = 0; k < count; ++k) out += text;
  return out;
}

}  // namespace vk::test
