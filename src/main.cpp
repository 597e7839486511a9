// The host launcher: answers the host options, then runs the program on the
// terminal it was started from.

#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/keys.hpp"
#include "platform/terminal/system_clock.hpp"
#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_keys.hpp"
#include "platform/terminal/terminal_session.hpp"

#ifndef VK_VERSION
#define VK_VERSION "unknown"
#endif

namespace {

constexpr std::string_view kProgram = "velkarion";
constexpr int kUsageError = 2;

struct Options {
  bool help = false;
  bool version = false;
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
};

void PrintUsage() {
  std::printf("Usage: %s [OPTION]...\n", kProgram.data());
  std::printf("A keyboard-driven utility shell for the 80x25 text terminal.\n\nOptions:\n");
  for (const OptionSpec& option : kOptions) {
    std::string left = std::string(option.name);
    if (!option.argument.empty()) left += " " + std::string(option.argument);
    std::printf("  %-20s %s\n", left.c_str(), option.help.data());
  }
}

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

// A first screen until the application runs here: a framed title over a
// filled background, each key as it is decoded, Esc to end.
int RunPlaceholder(vk::Console& console) {
  auto draw = [&console] {
    console.SetColours(7, 1, 0);
    console.ClearScreen();
    for (int row = 1; row <= vk::kScrollRows; ++row) {
      console.MoveCursor(row, 1);
      console.PrintText(std::string(static_cast<std::size_t>(console.TextWidth()), '\xB0'));
    }
    int width = console.TextWidth();
    int left = (width - 30) / 2 + 1;
    console.SetColours(15, 1);
    console.MoveCursor(3, left);
    console.PrintText("\xC9" + std::string(28, '\xCD') + "\xBB");
    console.MoveCursor(4, left);
    console.PrintText("\xBA   Velkarion keyboard test  \xBA");
    console.MoveCursor(5, left);
    console.PrintText("\xC8" + std::string(28, '\xCD') + "\xBC");
    console.SetColours(0, 7);
    console.MoveCursor(25, 1);
    std::string status = " Esc ends   F2 switches 40/80 columns";
    status.resize(static_cast<std::size_t>(width), ' ');
    console.PrintText(status);
    console.SetColours(14, 1);
    console.MoveCursor(8, 1);
  };
  draw();
  for (;;) {
    std::string key = console.PollKey();
    if (key.empty()) {
      console.WaitForKey(vk::kForever);
      continue;
    }
    if (key == std::string(1, vk::kEsc)) return 0;
    if (key == vk::ExtendedKey(vk::scan::kF1 + 1)) {
      console.SetTextWidth(console.TextWidth() == 80 ? 40 : 80);
      draw();
      continue;
    }
    unsigned char first = static_cast<unsigned char>(key[0]);
    if (vk::IsExtendedKey(key))
      console.PrintLine("Extended key, scan code" +
                        vk::Console::NumberText(static_cast<unsigned char>(key[1])));
    else if (first >= 32)
      console.PrintLine("Key" + vk::Console::NumberText(first) + " " + key);
    else
      console.PrintLine("Key" + vk::Console::NumberText(first));
  }
}

int RunOnTerminal() {
  vk::TerminalSession session;
  vk::TerminalDisplay display([&session](std::string_view bytes) { session.Write(bytes); },
                              session.Size(), vk::ColourDepthFromEnvironment());
  vk::TerminalKeys keys(session, display);
  vk::SystemClock clock;
  vk::Console console(keys, display, clock);
  return RunPlaceholder(console);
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
  try {
    return RunOnTerminal();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s: %s\n", kProgram.data(), failure.what());
    return 1;
  }
}
