#pragma once

// Dates and times as DOS shows them.

#include <string>

#include "console/host.hpp"

namespace vk::dos {

// "Thu"
std::string WeekdayName(const LocalTime& time);
// "Thu 03-07-1996": DATE's and PROMPT $D's form.
std::string DosDate(const LocalTime& time);
// "10:05:09.27a": TIME's form, on the 12-hour clock with a or p.
std::string DosTime(const LocalTime& time);
// "10:05:09.27": PROMPT $T's form, on the 24-hour clock.
std::string PromptTime(const LocalTime& time);

}  // namespace vk::dos

#include <filesystem>

namespace vk {
class DosHost;
}

namespace vk::dos {

// A file's time as the host's local wall time.
LocalTime FileLocalTime(DosHost& host, std::filesystem::file_time_type time);

}  // namespace vk::dos
