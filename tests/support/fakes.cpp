#include "support/fakes.hpp"

#include <poll.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include "console/cp437.hpp"
#include "console/keys.hpp"

namespace vk::test {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const long era = (year >= 0 ? year : year - 399) / 400;
  const long yoe = year - era * 400;
  const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int& year, int& month, int& day) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

Duration WallDuration(const LocalTime& t) {
  const long days = DaysFromCivil(t.year, t.month, t.day);
  return std::chrono::hours(24 * days) + std::chrono::hours(t.hour) +
         std::chrono::minutes(t.minute) + std::chrono::seconds(t.second) +
         std::chrono::milliseconds(t.millisecond);
}

}  // namespace

FakeClock::FakeClock(LocalTime start) {
  SetWallTime(start);
}

void FakeClock::SetWallTime(LocalTime start) {
  wall_origin_ = WallDuration(start) - now_;
}

LocalTime FakeClock::Now() {
  using namespace std::chrono;
  const auto wall = wall_origin_ + now_;
  const long total_ms = static_cast<long>(duration_cast<milliseconds>(wall).count());
  const long days = total_ms / 86400000;
  long rest = total_ms % 86400000;
  LocalTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600000);
  rest %= 3600000;
  t.minute = static_cast<int>(rest / 60000);
  rest %= 60000;
  t.second = static_cast<int>(rest / 1000);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

void FakeClock::SleepFor(Duration d) {
  if (d > Duration::zero()) now_ += d;
}

ScriptedKeys& ScriptedKeys::Type(const std::string& text) {
  for (char c : text) Press(std::string(1, c));
  return *this;
}

ScriptedKeys& ScriptedKeys::Press(const std::string& key) {
  script_.push_back({key, next_delay_, next_looks_});
  next_delay_ = Duration::zero();
  next_looks_ = 0;
  return *this;
}

ScriptedKeys& ScriptedKeys::Extended(int scan_code) {
  return Press(ExtendedKey(scan_code));
}

ScriptedKeys& ScriptedKeys::AfterLooks(int looks) {
  next_looks_ += looks;
  return *this;
}

ScriptedKeys& ScriptedKeys::After(Duration delay) {
  next_delay_ += delay;
  return *this;
}

std::string ScriptedKeys::ReadKey(Duration timeout) {
  if (script_.empty()) {
    if (timeout < Duration::zero()) {
      ADD_FAILURE() << "the program waits for a key but the key script is empty";
      throw std::runtime_error("key script exhausted");
    }
    clock_.Advance(timeout);
    idle_ += timeout;
    if (idle_ > idle_limit) {
      ADD_FAILURE() << "the program kept waiting on an empty key script";
      throw std::runtime_error("key script exhausted");
    }
    return {};
  }
  idle_ = Duration::zero();
  if (timeout == Duration::zero() && script_.front().looks > 0) {
    --script_.front().looks;
    return {};
  }
  const Duration ready_at = taken_at_ + script_.front().delay;
  const Duration now = clock_.Monotonic();
  if (ready_at > now) {
    if (timeout >= Duration::zero() && now + timeout < ready_at) {
      clock_.Advance(timeout);
      return {};
    }
    clock_.Advance(ready_at - now);
  }
  std::string key = script_.front().key;
  script_.pop_front();
  taken_at_ = clock_.Monotonic();
  return key;
}

namespace {

// True when one of the source's handles is ready within `wait` of real time.
bool SourceReady(const WaitSource& source, Duration wait) {
  std::vector<pollfd> fds;
  for (int handle : source.Handles()) fds.push_back({handle, POLLIN, 0});
  for (int handle : source.WriteHandles()) fds.push_back({handle, POLLOUT, 0});
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
  const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(ms));
  return ready > 0 || (ready < 0 && errno == EINTR);  // a signal: look again
}

}  // namespace

std::string ScriptedKeys::ReadKeyOr(const WaitSource& also) {
  if (SourceReady(also, Duration::zero())) return {};
  if (!script_.empty()) return ReadKey(kForever);
  if (!SourceReady(also, source_limit)) {
    ADD_FAILURE() << "the program waits for a key and its source, and neither comes";
    throw std::runtime_error("key script exhausted");
  }
  return {};
}

void RecordingInterpreter::Run(const std::string& line, Console& console) {
  lines.push_back(line);
  if (!output.empty()) console.PrintLine(output);
}

std::string RowText(const Screen& screen, int row, int first, int last) {
  std::string out;
  for (int column = first; column <= last; ++column)
    AppendUtf8(out, Cp437ToUnicode(screen.At(row, column).code));
  return out;
}

std::string RowText(const Screen& screen, int row) {
  return RowText(screen, row, 1, screen.width);
}

std::string ScreenText(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) {
    out += RowText(screen, row);
    if (row < kRows) out += '\n';
  }
  return out;
}

}  // namespace vk::test
