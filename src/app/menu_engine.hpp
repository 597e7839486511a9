#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "app/catalogue.hpp"
#include "app/settings.hpp"

namespace vk {

class Console;

inline constexpr std::string_view kTopLineMessage =
    " Professional Velkarion Disk And File System V401 ";

// The blanker's tones: frequency and length in clock ticks of 1/18.2 s.
using ToneFn = std::function<void(double frequency_hz, double ticks)>;

// Paints the menu screen and lets the user pick an item; returns its code.
// Empty when Esc was pressed at the menu: the program ends at once and the
// menu screen stays as it stands. On return the normal colour pair is in force.
std::optional<SelectionCode> RunMenu(Console& console, const ToneFn& tone,
                                     const MenuCatalogue& catalogue, const MenuSettings& settings,
                                     std::string_view top_line_message);

// The menu screen as RunMenu paints it before its first wait for a key (the
// date and time in the bar as the settings ask), for a notice shown over it.
void PaintMenu(Console& console, const MenuCatalogue& catalogue, const MenuSettings& settings,
               std::string_view top_line_message);

// The two 78-character lines of the banner on rows 21 and 22.
extern const std::string_view kBannerLines[2];

}  // namespace vk
