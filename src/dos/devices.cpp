#include "dos/devices.hpp"

#include <algorithm>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "console/keys.hpp"
#include "dos/messages.hpp"
#include "dos/output.hpp"
#include "dos/text.hpp"
#include "dos/text_decoder.hpp"

namespace vk::dos {

namespace {

struct DeviceName {
  std::string_view name;
  DeviceKind kind;
};
constexpr DeviceName kDevices[] = {
    {"NUL", DeviceKind::kNul},   {"CON", DeviceKind::kConsole}, {"PRN", DeviceKind::kPort},
    {"AUX", DeviceKind::kPort},  {"LPT1", DeviceKind::kPort},   {"LPT2", DeviceKind::kPort},
    {"LPT3", DeviceKind::kPort}, {"COM1", DeviceKind::kPort},   {"COM2", DeviceKind::kPort},
    {"COM3", DeviceKind::kPort}, {"COM4", DeviceKind::kPort},
};

constexpr char kCtrlZ = 26;
constexpr int kF6 = scan::kF1 + 5;  // puts the Ctrl-Z that ends the input
// The longest line DOS's buffered input takes, its Enter not counted.
constexpr std::size_t kMaxInputLine = 127;

class NulDevice : public FileWriter, public HostFile {
 public:
  bool Write(std::span<const char>) override { return true; }
  void KeepTime(std::filesystem::file_time_type) override {}
  bool Commit(std::error_code& error) override {
    error.clear();
    return true;
  }
  std::ptrdiff_t Read(std::span<char>) override { return 0; }
};

// Nothing answers at a printer or serial port.
class PortDevice : public FileWriter, public HostFile {
 public:
  bool Write(std::span<const char> bytes) override { return bytes.empty(); }
  void KeepTime(std::filesystem::file_time_type) override {}
  bool Commit(std::error_code& error) override {
    error.clear();
    return true;
  }
  std::ptrdiff_t Read(std::span<char>) override { return -1; }
};

// Text written to CON: shown as TYPE shows it.
class ConsoleWriter : public FileWriter {
 public:
  explicit ConsoleWriter(Output& out)
      : decoder_(static_cast<std::size_t>(out.GetConsole().TextWidth()),
                 [&out](std::string_view line) { out.Line(line); }) {}
  bool Write(std::span<const char> bytes) override {
    decoder_.Feed(std::string_view(bytes.data(), bytes.size()));
    return true;
  }
  void KeepTime(std::filesystem::file_time_type) override {}
  bool Commit(std::error_code& error) override {
    decoder_.Finish();
    error.clear();
    return true;
  }

 private:
  TextDecoder decoder_;
};

// The keyboard read as CON: a line at a time, each ended by CR LF, until a
// line that holds Ctrl-Z (typed, or put by F6) is entered; the text ends at
// the Ctrl-Z.
class ConsoleReader : public HostFile {
 public:
  explicit ConsoleReader(Output& out) : out_(out) {}
  std::ptrdiff_t Read(std::span<char> buffer) override {
    if (taken_ == pending_.size() && !ended_) ReadLine();
    const std::size_t count = std::min(buffer.size(), pending_.size() - taken_);
    std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(taken_), count, buffer.begin());
    taken_ += count;
    return static_cast<std::ptrdiff_t>(count);
  }

 private:
  void ReadLine() {
    Console& console = out_.GetConsole();
    pending_.clear();
    taken_ = 0;
    bool ctrl_z = false;
    while (true) {
      const std::string key = out_.WaitKey();  // Ctrl-C throws Interrupted
      const auto code = static_cast<unsigned char>(key[0]);
      if (key.size() == 2 && static_cast<unsigned char>(key[1]) != kF6) continue;
      if (code == kEnter) break;
      if (key.size() == 2 || code == kCtrlZ) {
        if (!ctrl_z) console.PrintText("^Z");
        ctrl_z = true;
      } else if (code == kBackspace) {
        if (!ctrl_z && !pending_.empty()) EraseLast(console);
      } else if (code >= 32 && code != 127 && !ctrl_z && pending_.size() < kMaxInputLine) {
        pending_ += static_cast<char>(code);
        console.PrintText(std::string_view(&pending_.back(), 1));
      }
    }
    console.PrintLine();
    if (ctrl_z) {
      ended_ = true;
    } else {
      pending_ += "\r\n";
    }
  }

  void EraseLast(Console& console) {
    pending_.pop_back();
    if (console.CursorColumn() <= 1) return;
    const int column = console.CursorColumn() - 1;
    draw::PrintAt(console, console.CursorRow(), column, " ");
    console.MoveCursor(std::nullopt, column);
  }

  Output& out_;
  std::string pending_;
  std::size_t taken_ = 0;
  bool ended_ = false;
};

}  // namespace

std::optional<Device> DeviceNamed(std::string_view typed) {
  const std::size_t cut = typed.find_last_of("\\:", typed.size() > 1 ? typed.size() - 2 : 0);
  std::string_view name = cut == std::string_view::npos ? typed : typed.substr(cut + 1);
  if (name.ends_with(':')) name.remove_suffix(1);
  name = name.substr(0, name.find('.'));
  while (name.ends_with(' ')) name.remove_suffix(1);
  for (const DeviceName& device : kDevices) {
    if (SameText(device.name, name)) return Device{device.kind, std::string(device.name)};
  }
  return std::nullopt;
}

std::unique_ptr<FileWriter> WriteDevice(const Device& device, Output& out) {
  if (device.kind == DeviceKind::kNul) return std::make_unique<NulDevice>();
  if (device.kind == DeviceKind::kConsole) return std::make_unique<ConsoleWriter>(out);
  return std::make_unique<PortDevice>();
}

std::unique_ptr<HostFile> ReadDevice(const Device& device, Output& out) {
  if (device.kind == DeviceKind::kNul) return std::make_unique<NulDevice>();
  if (device.kind == DeviceKind::kConsole) return std::make_unique<ConsoleReader>(out);
  return std::make_unique<PortDevice>();
}

std::string DeviceFault(const Device& device, bool writing) {
  return Message(writing ? Msg::kDeviceWriteFault : Msg::kDeviceReadFault, {device.name});
}

}  // namespace vk::dos
