// MODE: the status of the devices, the settings of the parallel and serial
// ports, and a parallel port rerouted to a serial one. Settings are kept for
// the run; no port of the host is touched.

#include <array>
#include <cctype>

#include "dos/session.hpp"
#include "dos/utility_commands.hpp"
#include "dos/utility_kit.hpp"

namespace vk::dos {

namespace {

constexpr int kParallelPorts = 3;
constexpr int kSerialPorts = 4;

struct BaudRate {
  std::string_view typed;  // the first two digits, as DOS takes them
  int baud;
};
constexpr std::array<BaudRate, 9> kBaudRates{{{"11", 110},
                                              {"15", 150},
                                              {"30", 300},
                                              {"60", 600},
                                              {"12", 1200},
                                              {"24", 2400},
                                              {"48", 4800},
                                              {"96", 9600},
                                              {"19", 19200}}};

struct Device {
  enum Kind { kNone, kParallel, kSerial, kConsole, kDisplay } kind = kNone;
  int number = 0;         // LPT1 is 1
  std::string_view rest;  // what follows the name (and its colon)
};

// "LPT1", "PRN", "COM2:", "AUX", "CON", "CO80": the device a MODE line names.
Device DeviceOf(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
  const std::string name = Upper(text.substr(0, end));
  std::string_view rest = text.substr(end);
  if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);
  Device device;
  device.rest = TrimBlanks(rest);
  const auto numbered = [&](std::string_view prefix, int count) {
    if (name.size() != prefix.size() + 1 || !name.starts_with(prefix)) return 0;
    const int number = name.back() - '0';
    return number >= 1 && number <= count ? number : 0;
  };
  if ((device.number = numbered("LPT", kParallelPorts)) != 0 || name == "PRN") {
    device.kind = Device::kParallel;
    if (device.number == 0) device.number = 1;
  } else if ((device.number = numbered("COM", kSerialPorts)) != 0 || name == "AUX") {
    device.kind = Device::kSerial;
    if (device.number == 0) device.number = 1;
  } else if (name == "CON") {
    device.kind = Device::kConsole;
  } else if (name == "40" || name == "80" || name == "BW40" || name == "BW80" || name == "CO40" ||
             name == "CO80" || name == "MONO") {
    device.kind = Device::kDisplay;
    device.number = name.ends_with("40") ? 40 : 80;
  }
  return device;
}

// The values of a setting: "132,8,p" or "COLS=132 LINES=8 RETRY=P", as
// fields by position (keywords in `keywords` order).
bool Fields(std::string_view rest, std::initializer_list<std::string_view> keywords,
            std::vector<std::string>& fields) {
  fields.assign(keywords.size(), std::string());
  if (rest.find('=') == std::string_view::npos) {
    std::size_t index = 0;
    while (true) {
      const std::size_t comma = rest.find(',');
      if (index == fields.size()) return false;
      fields[index++] = Upper(TrimBlanks(rest.substr(0, comma)));
      if (comma == std::string_view::npos) return true;
      rest.remove_prefix(comma + 1);
    }
  }
  // Keyword form: NAME=value pairs separated by blanks.
  while (!(rest = TrimBlanks(rest)).empty()) {
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string key = Upper(TrimBlanks(rest.substr(0, equals)));
    rest.remove_prefix(equals + 1);
    rest = TrimBlanks(rest);
    const std::size_t blank = rest.find_first_of(" \t");
    const std::string_view value = rest.substr(0, blank);
    rest.remove_prefix(value.size());
    std::size_t index = 0;
    for (std::string_view known : keywords) {
      if (key == known) break;
      ++index;
    }
    if (index == fields.size()) return false;
    fields[index] = Upper(value);
  }
  return true;
}

// A retry setting: E, B, P, R or N.
bool IsRetry(std::string_view value) {
  return value.size() == 1 && std::string_view("EBPRN").find(value) != std::string_view::npos;
}

std::optional<int> BaudOf(const std::string& typed) {
  for (const BaudRate& known : kBaudRates) {
    if (typed == known.typed || typed == std::to_string(known.baud)) return known.baud;
  }
  return std::nullopt;
}

// Lays the serial settings `fields` (baud, parity, data bits, stop bits,
// retry; empty: unchanged) over `port`; returns the first wrong one.
std::optional<std::string> SetSerialFields(const std::vector<std::string>& fields,
                                           SerialPort& port) {
  if (const std::string& baud = fields[0]; !baud.empty()) {
    const std::optional<int> rate = BaudOf(baud);
    if (!rate) return baud;
    port.baud = *rate;
  }
  if (const std::string& parity = fields[1]; !parity.empty()) {
    if (parity.size() != 1 || std::string_view("NEOMS").find(parity) == std::string_view::npos)
      return parity;
    port.parity = parity[0];
  }
  if (const std::string& data = fields[2]; !data.empty()) {
    if (data.size() != 1 || data[0] < '5' || data[0] > '8') return data;
    port.data_bits = data[0] - '0';
  }
  if (const std::string& stop = fields[3]; !stop.empty()) {
    if (stop != "1" && stop != "1.5" && stop != "2") return stop;
    port.stop_bits = stop;
  }
  if (const std::string& retry = fields[4]; !retry.empty()) {
    if (!IsRetry(retry)) return retry;
    port.retry = retry[0];
  }
  return std::nullopt;
}

std::string RetryWord(char retry) {
  return retry == 'N' ? "NONE" : std::string(1, retry);
}

std::string SerialSettings(const SerialPort& port) {
  const char retry = port.retry == 'N' ? '-' : static_cast<char>(std::tolower(port.retry));
  return std::to_string(port.baud) + "," + static_cast<char>(std::tolower(port.parity)) + "," +
         std::to_string(port.data_bits) + "," + port.stop_bits + "," + retry;
}

class Mode {
 public:
  explicit Mode(Invocation& invocation)
      : invocation_(invocation), state_(invocation.session.utilities) {}

  void Run(std::string_view line);

 private:
  void Status();
  void Heading(const std::string& device);
  void ParallelStatus(int number);
  void SerialStatus(int number);
  void ConsoleStatus();
  void Parallel(int number, std::string_view rest);
  void Serial(int number, std::string_view rest);
  void Invalid(std::string_view what) {
    Say(invocation_, UtilMsg::kModeInvalidParameter, {Upper(TrimBlanks(what))});
  }

  Invocation& invocation_;
  UtilityState& state_;
};

void Mode::Heading(const std::string& device) {
  const std::string heading = UtilMessage(UtilMsg::kModeStatusFor, {device});
  invocation_.out.Line(heading);
  invocation_.out.Line(std::string(heading.size(), '-'));
}

void Mode::ParallelStatus(int number) {
  const ParallelPort& port = state_.parallel[static_cast<std::size_t>(number - 1)];
  const std::string name = "LPT" + std::to_string(number);
  Heading(name);
  if (port.rerouted_to != 0) {
    Say(invocation_, UtilMsg::kModeRerouted, {name, "COM" + std::to_string(port.rerouted_to)});
  } else {
    Say(invocation_, UtilMsg::kModeNotRerouted, {name});
  }
  Say(invocation_, UtilMsg::kModeRetry, {RetryWord(port.retry)});
  invocation_.out.Line();
}

void Mode::SerialStatus(int number) {
  const SerialPort& port = state_.serial[static_cast<std::size_t>(number - 1)];
  const std::string name = "COM" + std::to_string(number);
  Heading(name);
  if (port.set) {
    Say(invocation_, UtilMsg::kModeSerial, {name, SerialSettings(port)});
  } else {
    Say(invocation_, UtilMsg::kModeSerialNotSet, {name});
  }
  Say(invocation_, UtilMsg::kModeRetry, {RetryWord(port.retry)});
  invocation_.out.Line();
}

void Mode::ConsoleStatus() {
  Heading("CON");
  Say(invocation_, UtilMsg::kModeColumns, {"80"});
  Say(invocation_, UtilMsg::kModeLines, {"25"});
  invocation_.out.Line();
}

void Mode::Status() {
  for (int number = 1; number <= kParallelPorts; ++number) ParallelStatus(number);
  // Serial ports once MODE has set them, so the status fits one screen.
  for (int number = 1; number <= kSerialPorts; ++number) {
    if (state_.serial[static_cast<std::size_t>(number - 1)].set) SerialStatus(number);
  }
  ConsoleStatus();
}

void Mode::Parallel(int number, std::string_view rest) {
  ParallelPort& port = state_.parallel[static_cast<std::size_t>(number - 1)];
  const std::string name = "LPT" + std::to_string(number);
  if (!rest.empty() && rest.front() == '=') {
    const Device target = DeviceOf(TrimBlanks(rest.substr(1)));
    if (target.kind != Device::kSerial || !target.rest.empty()) {
      Invalid(rest.substr(1));
      return;
    }
    port.rerouted_to = target.number;
    Say(invocation_, UtilMsg::kModeRerouted, {name, "COM" + std::to_string(target.number)});
    return;
  }
  std::vector<std::string> fields;
  if (!Fields(rest, {"COLS", "LINES", "RETRY"}, fields)) {
    Invalid(rest);
    return;
  }
  const std::string& columns = fields[0];
  const std::string& lines = fields[1];
  const std::string& retry = fields[2];
  if (!columns.empty() && columns != "80" && columns != "132") return Invalid(columns);
  if (!lines.empty() && lines != "6" && lines != "8") return Invalid(lines);
  if (!retry.empty() && !IsRetry(retry)) return Invalid(retry);
  // Setting a port, or naming it alone, ends its rerouting.
  port.rerouted_to = 0;
  Say(invocation_, UtilMsg::kModeNotRerouted, {name});
  if (rest.empty()) return;
  if (!columns.empty()) port.columns = std::stoi(columns);
  if (!lines.empty()) port.lines_per_inch = std::stoi(lines);
  if (!retry.empty()) port.retry = retry[0];
  Say(invocation_, UtilMsg::kModeSetFor, {name, std::to_string(port.columns)});
  if (!lines.empty()) Say(invocation_, UtilMsg::kModeLinesSet);
  if (port.retry == 'N') {
    Say(invocation_, UtilMsg::kModeNoRetry);
  } else if (port.retry == 'P') {
    Say(invocation_, UtilMsg::kModeInfiniteRetry);
  } else {
    Say(invocation_, UtilMsg::kModeRetry, {RetryWord(port.retry)});
  }
}

void Mode::Serial(int number, std::string_view rest) {
  if (rest.empty()) {
    SerialStatus(number);
    return;
  }
  std::vector<std::string> fields;
  if (!Fields(rest, {"BAUD", "PARITY", "DATA", "STOP", "RETRY"}, fields)) return Invalid(rest);
  SerialPort port = state_.serial[static_cast<std::size_t>(number - 1)];
  if (fields[0].empty() && !port.set) {
    Say(invocation_, UtilMsg::kModeBaudRequired);
    return;
  }
  if (const std::optional<std::string> wrong = SetSerialFields(fields, port))
    return Invalid(*wrong);
  port.set = true;
  state_.serial[static_cast<std::size_t>(number - 1)] = port;
  Say(invocation_, UtilMsg::kModeSerial, {"COM" + std::to_string(number), SerialSettings(port)});
}

void Mode::Run(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || SameText(line, "/STATUS") || SameText(line, "/STA")) {
    Status();
    return;
  }
  const Device device = DeviceOf(line);
  switch (device.kind) {
    case Device::kParallel:
      Parallel(device.number, device.rest);
      break;
    case Device::kSerial:
      Serial(device.number, device.rest);
      break;
    case Device::kConsole: {
      std::vector<std::string> fields;
      if (device.rest.empty() || SameText(device.rest, "/STATUS")) {
        ConsoleStatus();
      } else if (!Fields(device.rest, {"COLS", "LINES"}, fields)) {
        Invalid(device.rest);
      } else if ((!fields[0].empty() && fields[0] != "80") ||
                 (!fields[1].empty() && fields[1] != "25")) {
        Say(invocation_, UtilMsg::kModeDisplayFixed);
      }
      break;
    }
    case Device::kDisplay:
      if (device.number != 80 || !device.rest.empty()) Say(invocation_, UtilMsg::kModeDisplayFixed);
      break;
    case Device::kNone:
      Invalid(line.substr(0, line.find_first_of(" :=,")));
      break;
  }
}

}  // namespace

void RunMode(Invocation& invocation) {
  Mode(invocation).Run(invocation.tail);
}

}  // namespace vk::dos
