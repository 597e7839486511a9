// The host launcher: answers the host options, then runs the program on the
// terminal it was started from.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/application.hpp"
#include "console/console.hpp"
#include "console/sound.hpp"
#include "dos/dos_layer.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/dos/host_dos.hpp"
#include "platform/image/png_image.hpp"
#include "platform/interpreter/comspec_interpreter.hpp"
#include "platform/machine/host_machine.hpp"
#include "platform/machine/profile_machine.hpp"
#include "platform/terminal/system_clock.hpp"
#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_keys.hpp"
#include "platform/terminal/terminal_session.hpp"
#include "sysinfo/probes/machine.hpp"

#ifndef VK_VERSION
#define VK_VERSION "unknown"
#endif

namespace {

constexpr std::string_view kProgram = "velkarion";
constexpr int kUsageError = 2;

struct Options {
  bool help = false;
  bool version = false;
  bool mute = false;
  std::string png_dump;
  std::string machine_file;
};

// The host options. `argument` names the value an option takes (empty: none).
struct OptionSpec {
  std::string_view name;
  std::string_view argument;
  std::string_view help;
  void (*apply)(Options&, std::string_view value);
};
constexpr OptionSpec kOptions[] = {
    {"--help", "", "show this help and exit", [](Options& o, std::string_view) { o.help = true; }},
    {"--version", "", "show the version and exit",
     [](Options& o, std::string_view) { o.version = true; }},
    {"--mute", "", "play no sound", [](Options& o, std::string_view) { o.mute = true; }},
    {"--png-dump", "FILE", "write the colour viewer's last picture to FILE as a PNG",
     [](Options& o, std::string_view value) { o.png_dump = value; }},
    {"--machine", "FILE", "show the classic PC that the profile FILE describes",
     [](Options& o, std::string_view value) { o.machine_file = value; }},
};

void PrintUsage() {
  std::printf("Usage: %s [OPTION]...\n", kProgram.data());
  std::printf("A keyboard-driven utility shell for the 80x25 text terminal.\n\nOptions:\n");
  for (const OptionSpec& option : kOptions) {
    std::string left = std::string(option.name);
    if (!option.argument.empty()) left += " " + std::string(option.argument);
    std::printf("  %-20s %s\n", left.c_str(), option.help.data());
  }
  std::printf(
      "\nCommand items run their line through the interpreter COMSPEC names, as\n"
      "$COMSPEC /C line; when COMSPEC is unset or empty, the built-in DOS command\n"
      "layer runs them (DIR, COPY, CD, TYPE, MORE and the rest), never a shell.\n");
}

// The interpreter of the command items: the one COMSPEC names, or the
// built-in DOS command layer when COMSPEC is unset or empty.
class CommandInterpreters {
 public:
  explicit CommandInterpreters(vk::Machine& machine) {
    const char* comspec = std::getenv("COMSPEC");
    if (comspec == nullptr || *comspec == '\0') {
      dos_host_.emplace();
      dos_layer_.emplace(*dos_host_, machine);
    }
  }
  vk::CommandInterpreter& Chosen() {
    return dos_layer_ ? static_cast<vk::CommandInterpreter&>(*dos_layer_) : comspec_;
  }

 private:
  vk::ComspecInterpreter comspec_;
  std::optional<vk::HostDos> dos_host_;
  std::optional<vk::DosCommandLayer> dos_layer_;
};

int UsageError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram.data(),
               message.c_str(), kProgram.data());
  return kUsageError;
}

// Fills `options`; returns 0, or the exit status of a usage error.
int ParseOptions(std::span<char*> arguments, Options& options) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view word = arguments[i];
    const OptionSpec* match = nullptr;
    for (const OptionSpec& option : kOptions)
      if (word == option.name) match = &option;
    if (match == nullptr) {
      return UsageError(word.starts_with("-") ? "unknown option '" + std::string(word) + "'"
                                              : "unexpected argument '" + std::string(word) + "'");
    }
    std::string_view value;
    if (!match->argument.empty()) {
      if (i + 1 == arguments.size())
        return UsageError("option '" + std::string(word) + "' needs " +
                          std::string(match->argument));
      value = arguments[++i];
    }
    match->apply(options, value);
  }
  return 0;
}

int RunOnTerminal(const Options& options, vk::Machine& machine) {
  vk::TerminalSession session;
  vk::TerminalDisplay display([&session](std::string_view bytes) { session.Write(bytes); },
                              session.Size(), vk::ColourDepthFromEnvironment());
  vk::TerminalKeys keys(session, display);
  vk::SystemClock clock;
  // The dump display wraps the terminal, so it must outlive the console.
  std::optional<vk::PngDumpDisplay> dump;
  if (!options.png_dump.empty()) dump.emplace(display, options.png_dump);
  vk::Display& shown = dump ? static_cast<vk::Display&>(*dump) : display;
  vk::Console console(keys, shown, clock);
  std::unique_ptr<vk::AudioSink> sink = vk::MakeAudioSink(options.mute);
  vk::SoundService sound(clock, *sink);
  CommandInterpreters interpreters(machine);
  vk::AppServices services{console, sound, interpreters.Chosen(), machine};
  return vk::RunApplication(services);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int status = ParseOptions(std::span<char*>(argv + 1, argv + argc), options); status != 0)
    return status;
  if (options.help) {
    PrintUsage();
    return 0;
  }
  if (options.version) {
    std::printf("%s %s\n", kProgram.data(), VK_VERSION);
    return 0;
  }
  std::unique_ptr<vk::Machine> machine;
  if (options.machine_file.empty()) {
    machine = std::make_unique<vk::HostMachine>();
  } else {
    std::string error;
    machine = vk::LoadProfileMachine(options.machine_file, error);
    if (!machine) return UsageError(error);
  }
  try {
    return RunOnTerminal(options, *machine);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", kProgram.data(), failure.what());
    return 1;
  }
}
