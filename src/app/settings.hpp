#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings_location.hpp"

namespace vk {

class Console;

// The eight appearance settings, in file order. The number fields keep what
// was typed, fractions included; they are rounded only where used.
struct MenuSettings {
  double ForeGroundColor = 14;
  double BackGroundColor = 1;
  double HighLiteColor = 2;
  double TopPosition = 0;
  double TimeDisplay = 1;
  double DateDisplay = 1;
  double ScreenBlank = 0;
  std::uint8_t BackGroundChar = 176;  // code page 437 code
  friend bool operator==(const MenuSettings&, const MenuSettings&) = default;
};

inline constexpr std::string_view kSettingsFileName = "Menu.dat";

// Nearest whole number, halves to the even neighbour.
inline int RoundEven(double value) {
  return static_cast<int>(std::nearbyint(value));
}

// The file's one line: seven numbers in the console's number text without the
// leading blank, the fill character in double quotes, then CR LF.
std::string SettingsLine(const MenuSettings& settings);

// Reads the fields from the bytes of the file; empty when they end before the
// eighth field. A field that is not a number or lies outside what its editor
// accepts takes its default; so does a fill field left empty after the
// seventh field's comma.
std::optional<MenuSettings> ParseSettings(std::string_view bytes);

// Menu.dat: a regular file of at most 1 KB whose first line holds the eight
// fields, each number field a number. Only such a file in the current
// directory takes the settings directory's place.
extern const SettingsFileRule kMenuDatRule;

// The settings read from `file`; empty when it cannot be read or is short.
std::optional<MenuSettings> LoadSettings(const std::filesystem::path& file);
// Replaces the Menu.dat chosen now (ChooseSettingsFile: the current
// directory's when it reads as settings, else the settings directory's, made
// when needed) in one step, through a symbolic link the file it leads to, so
// the old file stays whole when writing fails (ReplaceFile). Throws
// ActionFailure naming the reason on failure.
void SaveSettings(const MenuSettings& settings, const SettingsLocation& location);
// Start-up: the settings of the Menu.dat chosen now; else the defaults, which
// are written only where no Menu.dat exists, so start-up never replaces a
// file (a short line, another program's MENU.DAT, a link stay as they are).
MenuSettings LoadOrRecoverSettings(const SettingsLocation& location);

// The value an editor answer begins with (sign, digits, decimal point, exponent);
// empty when the answer does not begin with a number.
std::optional<double> LeadingNumber(std::string_view text);

// The editors of menu " B ", chosen by selection code (11-14, 16-19).
// False when `code` is not an editor.
bool RunSettingsEditor(int code, Console& console, MenuSettings& settings);

}  // namespace vk
