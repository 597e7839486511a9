// Whatever bytes stand in Menu.dat, the settings read from them keep the menu
// drawable: a stored value can never make the first screen fail.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app_fixture.hpp"
#include "console/failure.hpp"

namespace vk::test {
namespace {

// Lines that look like settings files: numbers of every shape, signs,
// exponents, quotes and commas, with a few arbitrary bytes mixed in.
std::string RandomSettingsBytes(std::mt19937& random) {
  static constexpr std::string_view kPieces[] = {
      "0",   "1",    "9",    "14",   "15",  "16",    "31",      "32",  "-1",   "-0", ".5",
      "2.5", "9.5",  "1E1",  "1e",   "E+9", "1E999", "-1E-999", " ",   ",",    ",",  ",",
      "\"",  "\"\"", "\r\n", "\xB0", "+",   ".",     "00",      "255", "65536"};
  std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
  std::uniform_int_distribution<int> length(0, 40), byte(0, 255), chance(0, 9);
  std::string bytes;
  for (int i = length(random); i > 0; --i) {
    if (chance(random) == 0)
      bytes += static_cast<char>(byte(random));
    else
      bytes += kPieces[piece(random)];
  }
  return bytes;
}

TEST(SettingsFileProperty, AnyFileGivesSettingsTheMenuCanDraw) {
  std::mt19937 random(1996);
  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string bytes = RandomSettingsBytes(random);
    const std::optional<MenuSettings> settings = ParseSettings(bytes);
    if (!settings) continue;
    ++parsed;
    MenuFixture f;
    f.settings = *settings;
    f.keys.Esc();
    try {
      EXPECT_FALSE(f.Pick().has_value());
    } catch (const ActionFailure& failure) {
      ADD_FAILURE() << failure.what() << " for the file [" << bytes << "]";
      break;
    }
    // The saved line reads back, and saving that again writes the same bytes
    // (numbers are stored with seven significant digits).
    const std::string saved = SettingsLine(*settings);
    const std::optional<MenuSettings> reread = ParseSettings(saved);
    ASSERT_TRUE(reread.has_value()) << "[" << bytes << "]";
    EXPECT_EQ(SettingsLine(*reread), saved) << "[" << bytes << "]";
  }
  EXPECT_GT(parsed, 100);  // the generator reaches the field values, not only short files
}

}  // namespace
}  // namespace vk::test
