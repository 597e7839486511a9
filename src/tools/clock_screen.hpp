#pragma once

// The drawing steps of the large clock, apart from its loop so that each can
// be checked on its own.

#include <array>
#include <string>

#include "console/host.hpp"

namespace vk {

class Console;

namespace clock_face {

// Digit positions in drawing order: hour tens, hour units, minute tens,
// minute units, second tens, second units.
inline constexpr std::array<int, 6> kDigitColumns = {5, 14, 32, 42, 60, 70};
inline constexpr std::array<int, 2> kColonColumns = {26, 54};
inline constexpr int kGlyphTop = 10, kGlyphRows = 7;
inline constexpr int kNotDrawn = -1;

using Digits = std::array<int, 6>;

Digits DigitsOf(const LocalTime& time);

// Draws every position whose value differs from `drawn` (the hour units with
// the first colon, the minute units with the second) and records it there.
// Returns one bit per position drawn, bit 0 for the hour tens.
unsigned DrawChangedDigits(Console& console, Digits& drawn, const Digits& digits);

// "MONDAY, JANUARY 01, 1996" and the five blanks that wipe a longer line.
std::string DateLine(const LocalTime& date);

}  // namespace clock_face
}  // namespace vk
