// VER, VOL, TIME, DATE, VERIFY, BREAK, CLS, ECHO, REM, PAUSE and CHCP.

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "dos/clock_text.hpp"
#include "dos/commands.hpp"
#include "dos/dos_host.hpp"
#include "dos/invocation.hpp"
#include "dos/session.hpp"

namespace vk::dos {

namespace {

// Reads an unsigned number of at most `digits` digits at `text[i]`.
bool ReadNumber(std::string_view text, std::size_t& i, int digits, int& value) {
  const std::size_t start = i;
  value = 0;
  while (i < text.size() && i - start < static_cast<std::size_t>(digits) &&
         std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i++] - '0');
  }
  return i > start;
}

// hh[:mm[:ss[.cc]]][a|p|am|pm], as TIME accepts a new time.
bool IsValidTime(std::string_view text) {
  text = TrimBlanks(text);
  std::size_t i = 0;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  if (!ReadNumber(text, i, 2, hour)) return false;
  const std::array<int*, 2> rest = {&minute, &second};
  for (int* field : rest) {
    if (i < text.size() && (text[i] == ':' || text[i] == '.')) {
      ++i;
      if (!ReadNumber(text, i, 2, *field)) return false;
    }
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!ReadNumber(text, i, 2, hundredths)) return false;
  }
  std::string_view suffix = TrimBlanks(text.substr(i));
  const bool twelve_hour = SameText(suffix, "a") || SameText(suffix, "p") ||
                           SameText(suffix, "am") || SameText(suffix, "pm");
  if (!suffix.empty() && !twelve_hour) return false;
  if (twelve_hour && (hour < 1 || hour > 12)) return false;
  return hour <= 23 && minute <= 59 && second <= 59;
}

// mm-dd-yy or mm-dd-yyyy (also with / or .), years 1980 to 2099.
bool IsValidDate(std::string_view text) {
  text = TrimBlanks(text);
  std::size_t i = 0;
  int month = 0, day = 0, year = 0;
  auto separator = [&] {
    if (i < text.size() && (text[i] == '-' || text[i] == '/' || text[i] == '.')) {
      ++i;
      return true;
    }
    return false;
  };
  if (!ReadNumber(text, i, 2, month) || !separator() || !ReadNumber(text, i, 2, day) ||
      !separator())
    return false;
  const std::size_t year_start = i;
  if (!ReadNumber(text, i, 4, year) || i != text.size()) return false;
  if (i - year_start <= 2) year += year >= 80 ? 1900 : 2000;
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days = month == 2 && !leap ? 28 : kDays[static_cast<std::size_t>(month - 1)];
  return day <= days;
}

// TIME and DATE: show the host's value and ask for a new one; a valid new
// value is refused (the host's clock is not set from here), an invalid one
// asked for again, an empty answer leaves it.
void ShowAndAsk(Invocation& invocation, Msg current, const std::string& now, Msg ask, Msg invalid,
                bool (*valid)(std::string_view)) {
  std::string answer = std::string(TrimBlanks(invocation.tail));
  if (answer.empty()) {
    invocation.Say(current, {now});
    answer = invocation.out.ReadLine(Message(ask));
  }
  while (!TrimBlanks(answer).empty()) {
    if (valid(answer)) {
      invocation.Say(Msg::kClockNotSet);
      return;
    }
    invocation.Say(invalid);
    answer = invocation.out.ReadLine(Message(ask));
  }
}

// VERIFY, BREAK, ECHO: no word shows the switch, ON or OFF sets it.
void OnOffSwitch(Invocation& invocation, bool& flag, Msg shown) {
  const std::string_view word = TrimBlanks(invocation.tail);
  if (word.empty()) {
    invocation.Say(shown, {flag ? "on" : "off"});
  } else if (SameText(word, "ON")) {
    flag = true;
  } else if (SameText(word, "OFF")) {
    flag = false;
  } else {
    invocation.Say(Msg::kMustSpecifyOnOff);
  }
}

}  // namespace

void RunVer(Invocation& invocation) {
  invocation.out.Line();
  invocation.Say(Msg::kVersion);
  invocation.Say(Msg::kHostSystem, {invocation.host.SystemName()});
}

void RunVol(Invocation& invocation) {
  char letter = invocation.session.drives.Current();
  if (!invocation.args.words.empty()) {
    const std::string& word = invocation.args.words.front().text;
    if (word.size() != 2 || word[1] != ':') {
      invocation.Say(Msg::kInvalidDrive);
      return;
    }
    letter = draw::UpperAscii(word[0]);
  }
  if (!invocation.session.drives.Has(letter)) {
    invocation.Say(Msg::kInvalidDrive);
    return;
  }
  invocation.SayVolume(letter);
}

void RunTime(Invocation& invocation) {
  ShowAndAsk(invocation, Msg::kCurrentTime, DosTime(invocation.console.Now()), Msg::kEnterNewTime,
             Msg::kInvalidTime, IsValidTime);
}

void RunDate(Invocation& invocation) {
  ShowAndAsk(invocation, Msg::kCurrentDate, DosDate(invocation.console.Now()), Msg::kEnterNewDate,
             Msg::kInvalidDate, IsValidDate);
}

void RunVerify(Invocation& invocation) {
  OnOffSwitch(invocation, invocation.session.verify, Msg::kVerifyIs);
}

void RunBreak(Invocation& invocation) {
  OnOffSwitch(invocation, invocation.session.break_checking, Msg::kBreakIs);
}

void RunCls(Invocation& invocation) {
  invocation.console.ClearScreen();
}

void RunEcho(Invocation& invocation) {
  const std::string_view tail = invocation.tail;
  const std::string_view word = TrimBlanks(tail);
  // "ECHO." prints an empty line; the character after the word is only the
  // delimiter, the rest is printed as it is.
  const bool dotted = !tail.empty() && tail.front() == '.';
  if (!dotted && (word.empty() || SameText(word, "ON") || SameText(word, "OFF"))) {
    OnOffSwitch(invocation, invocation.session.echo, Msg::kEchoIs);
  } else {
    invocation.out.Line(tail.substr(1));
  }
}

void RunRem(Invocation&) {}

void RunPause(Invocation& invocation) {
  invocation.out.Text(Message(Msg::kPressAnyKey));
  invocation.out.WaitKey();
  invocation.out.Line();
}

void RunChcp(Invocation& invocation) {
  const std::string_view page = TrimBlanks(invocation.tail);
  if (page.empty()) {
    invocation.Say(Msg::kActiveCodePage);
  } else if (page != "437") {
    invocation.Say(Msg::kInvalidCodePage);
  }
}

}  // namespace vk::dos
