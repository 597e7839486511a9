#include "dos/clock_text.hpp"

#include <array>
#include <cstdio>

namespace vk::dos {

std::string WeekdayName(const LocalTime& time) {
  static constexpr std::array<const char*, 7> kNames = {"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};
  // Sakamoto's method: 0 is Sunday.
  static constexpr std::array<int, 12> kMonthOffset = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const int month = time.month >= 1 && time.month <= 12 ? time.month : 1;
  const int year = time.year - (month < 3 ? 1 : 0);
  const int day = (year + year / 4 - year / 100 + year / 400 +
                   kMonthOffset[static_cast<std::size_t>(month - 1)] + time.day) %
                  7;
  return kNames[static_cast<std::size_t>((day + 7) % 7)];
}

std::string DosDate(const LocalTime& time) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s %02d-%02d-%04d", WeekdayName(time).c_str(),
                time.month % 100, time.day % 100, time.year % 10000);
  return buffer;
}

std::string DosTime(const LocalTime& time) {
  const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%2d:%02d:%02d.%02d%c", hour, time.minute % 60,
                time.second % 60, (time.millisecond / 10) % 100, time.hour < 12 ? 'a' : 'p');
  return buffer;
}

std::string PromptTime(const LocalTime& time) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%2d:%02d:%02d.%02d", time.hour % 24, time.minute % 60,
                time.second % 60, (time.millisecond / 10) % 100);
  return buffer;
}

}  // namespace vk::dos

#include <chrono>

#include "dos/dos_host.hpp"

namespace vk::dos {

LocalTime FileLocalTime(DosHost& host, std::filesystem::file_time_type time) {
  using namespace std::chrono;
  return host.LocalTimeAt(time_point_cast<system_clock::duration>(file_clock::to_sys(time)));
}

}  // namespace vk::dos
