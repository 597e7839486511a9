// The host launcher: answers the host options, then runs the program on the
// terminal it was started from, or in a window of its own.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/application.hpp"
#include "app/options_file.hpp"
#include "app/replace_file.hpp"
#include "app/settings_location.hpp"
#include "app/system_report.hpp"
#include "console/console.hpp"
#include "console/sound.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/dos/chosen_interpreter.hpp"
#include "platform/dos/host_renamer.hpp"
#include "platform/image/png_image.hpp"
#include "platform/machine/host_machine.hpp"
#include "platform/machine/installed_profiles.hpp"
#include "platform/machine/profile_file.hpp"
#include "platform/process/file_size_limit.hpp"
#include "platform/process/home_directory.hpp"
#include "platform/process/partial_files.hpp"
#include "platform/terminal/locale_charset.hpp"
#include "platform/terminal/system_clock.hpp"
#include "platform/terminal/terminal_display.hpp"
#include "platform/terminal/terminal_keys.hpp"
#include "platform/terminal/terminal_session.hpp"
#include "platform/terminal/terminfo.hpp"
#include "platform/window/console_window.hpp"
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
  std::string machine;  // a profile name or file
  bool list_machines = false;
  bool report = false;
  std::string report_file;  // empty or "-": standard output
  bool check_options = false;
  std::string options_file;  // empty: the one the program reads
  std::string colours;       // a --colours value, checked after parsing
  bool mono = false;
  bool window = false;
};

// The host options, parsed as getopt_long parses them: a long option by its
// name or any unambiguous start of it, its value as --name=VALUE or as the
// next word, -h and -V alone or joined (-hV), and -- ends the options.
// `argument` names the value an option takes (empty: none; in brackets: a
// value that may be left out, given as --name=VALUE or as a next word that is
// not an option).
struct OptionSpec {
  char short_name;  // 0: none
  std::string_view name;
  std::string_view argument;
  std::string_view help;
  void (*apply)(Options&, std::string_view value);
};
constexpr OptionSpec kOptions[] = {
    {'h', "help", "", "show this help and exit",
     [](Options& o, std::string_view) { o.help = true; }},
    {'V', "version", "", "show the version and exit",
     [](Options& o, std::string_view) { o.version = true; }},
    {0, "mute", "", "play no sound", [](Options& o, std::string_view) { o.mute = true; }},
    {0, "machine", "NAME|FILE", "show the classic PC a machine profile describes",
     [](Options& o, std::string_view value) { o.machine = value; }},
    {0, "list-machines", "", "list the installed machine profiles and exit",
     [](Options& o, std::string_view) { o.list_machines = true; }},
    {0, "report", "[FILE]", "print the information screens (into FILE), exit",
     [](Options& o, std::string_view value) {
       o.report = true;
       o.report_file = value;
     }},
    {0, "check-options", "[FILE]", "check the options file (or FILE), exit 0 if good",
     [](Options& o, std::string_view value) {
       o.check_options = true;
       o.options_file = value;
     }},
    {0, "png-dump", "FILE", "write the colour viewer's last picture as a PNG",
     [](Options& o, std::string_view value) { o.png_dump = value; }},
    {0, "colours", "DEPTH", "16, 256 or 24bit colours, whatever the terminal says",
     [](Options& o, std::string_view value) { o.colours = value; }},
    {0, "mono", "", "monochrome: normal, bright, underlined and reverse",
     [](Options& o, std::string_view) { o.mono = true; }},
    {0, "window", "", "show the console in a window instead of the terminal",
     [](Options& o, std::string_view) { o.window = true; }},
};

bool OptionalArgument(const OptionSpec& option) {
  return option.argument.starts_with("[");
}

// The environment the program reads.
struct EnvironmentSpec {
  std::string_view name;
  std::string_view help;
};
constexpr EnvironmentSpec kEnvironment[] = {
    {"TERM", "its terminfo entry: keys, 256 colours, erase and repeat"},
    {"COLORTERM", "truecolor or 24bit: exact 24-bit colours"},
    {"NO_COLOR", "not empty: no colours, as --mono; --colours overrides"},
    {"COMSPEC", "the command items' interpreter; unset or empty: built-in"},
    {"DISPLAY", "the display of --window; with no terminal, it opens there"},
    {"LANG", "with LC_ALL, LC_CTYPE: not UTF-8, ASCII and line drawing"},
    {"XDG_CONFIG_HOME", "holds velkarion/Menu.dat, options.ini (default ~/.config)"},
};

constexpr std::size_t kHelpColumn = 24;  // the width of the options' names in --help

void PrintUsage() {
  std::printf("Usage: %s [OPTION]...\n", kProgram.data());
  std::printf("A keyboard-driven utility shell for the 80x25 text terminal.\n\nOptions:\n");
  for (const OptionSpec& option : kOptions) {
    std::string left = option.short_name != 0 ? std::string{'-', option.short_name, ','} : "   ";
    left += " --" + std::string(option.name);
    if (OptionalArgument(option)) {
      left += "[=" + std::string(option.argument.substr(1));
    } else if (!option.argument.empty()) {
      left += "=" + std::string(option.argument);
    }
    // A name too long for the column has its help on the next line.
    if (left.size() > kHelpColumn) left += "\n  " + std::string(kHelpColumn, ' ');
    std::printf("  %-*s %s\n", static_cast<int>(kHelpColumn), left.c_str(), option.help.data());
  }
  std::printf("\nEnvironment:\n");
  for (const EnvironmentSpec& variable : kEnvironment)
    std::printf("  %-16s %s\n", variable.name.data(), variable.help.data());
  std::printf(
      "\nEsc at the menu, or its exit items, ends the program. Command items run\n"
      "their line as $COMSPEC /C line; when COMSPEC is unset or empty, the built-in\n"
      "DOS command layer runs them (DIR, COPY, CD, TYPE, MORE and the rest) in the\n"
      "program itself, never through a shell.\n");
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram.data(),
               message.c_str(), kProgram.data());
  return kUsageError;
}

std::string Quoted(std::string_view word) {
  return "'" + std::string(word) + "'";
}

// The long option `name` names: exactly, else as the start of only one.
// Sets `error` when none or several match.
const OptionSpec* LongOption(std::string_view name, std::string& error) {
  std::vector<const OptionSpec*> starting;
  for (const OptionSpec& option : kOptions) {
    if (option.name == name) return &option;
    if (option.name.starts_with(name)) starting.push_back(&option);
  }
  if (starting.size() == 1) return starting.front();
  if (starting.empty()) {
    error = "unrecognized option " + Quoted("--" + std::string(name));
    return nullptr;
  }
  error = "option " + Quoted("--" + std::string(name)) + " is ambiguous; possibilities:";
  for (const OptionSpec* option : starting) error += " " + Quoted("--" + std::string(option->name));
  return nullptr;
}

// Applies the long option `word` (--NAME or --NAME=VALUE) found at
// arguments[at]; a value given as the next word moves `at` past it. Returns
// the usage error's message, empty when the option was taken.
std::string ApplyLongOption(std::string_view word, std::span<char*> arguments, std::size_t& at,
                            Options& options) {
  const std::size_t equals = word.find('=');
  std::string error;
  const OptionSpec* option = LongOption(word.substr(2, equals - 2), error);
  if (option == nullptr) return error;
  const std::string shown = Quoted("--" + std::string(option->name));
  const bool has_next = at + 1 < arguments.size();
  std::string_view value;
  if (equals != std::string_view::npos) {
    if (option->argument.empty()) return "option " + shown + " doesn't allow an argument";
    value = word.substr(equals + 1);
  } else if (OptionalArgument(*option)) {
    // Taken when the next word is not an option ("-" is standard output).
    if (has_next && (arguments[at + 1][0] != '-' || arguments[at + 1] == std::string_view("-")))
      value = arguments[++at];
  } else if (!option->argument.empty()) {
    if (!has_next) return "option " + shown + " requires an argument";
    value = arguments[++at];
  }
  option->apply(options, value);
  return {};
}

// Applies the short options `letters` of one word (-hV); returns the usage
// error's message, empty when every letter was taken.
std::string ApplyShortOptions(std::string_view letters, Options& options) {
  for (const char letter : letters) {
    const auto* match = std::ranges::find(kOptions, letter, &OptionSpec::short_name);
    if (match == std::end(kOptions)) return "invalid option -- " + Quoted({&letter, 1});
    match->apply(options, {});
  }
  return {};
}

// Fills `options`; returns 0, or the exit status of a usage error.
int ParseOptions(std::span<char*> arguments, Options& options) {
  std::size_t i = 0;
  for (; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    if (word == "--") {
      ++i;
      break;
    }
    std::string error;
    if (word.starts_with("--")) {
      error = ApplyLongOption(word, arguments, i, options);
    } else if (word.size() >= 2 && word[0] == '-') {
      error = ApplyShortOptions(word.substr(1), options);
    } else {
      break;  // an operand
    }
    if (!error.empty()) return UsageError(error);
  }
  if (i < arguments.size()) return UsageError("unexpected argument " + Quoted(arguments[i]));
  return 0;
}

// The colours the command line asks for: --mono over --colours.
std::optional<vk::ColourDepth> ChosenColours(const Options& options) {
  if (options.mono) return vk::ColourDepth::kMono;
  if (options.colours.empty()) return std::nullopt;
  return vk::ParseColourDepth(options.colours);
}

// Where the program's own files live: the settings directory of
// XDG_CONFIG_HOME or HOME, and the current directory.
vk::SettingsLocation HostSettingsLocation() {
  const char* xdg_config_home = std::getenv("XDG_CONFIG_HOME");
  return {vk::SettingsDirectoryFor(xdg_config_home != nullptr ? xdg_config_home : "",
                                   vk::HomeDirectory())};
}

// Lines for standard error once the terminal is given back: before, the
// picture would hide them.
using Notes = std::vector<std::string>;

// The application on the given keys and screen, with the host's clock, sound
// and command interpreter.
int RunOn(const Options& options, vk::Machine& machine, vk::KeySource& keys, vk::Display& display,
          Notes& notes) {
  vk::SystemClock clock;
  // The dump display wraps the real one, so it must outlive the console.
  std::optional<vk::PngDumpDisplay> dump;
  if (!options.png_dump.empty()) {
    dump.emplace(display, [&options, &notes](const std::string& png) {
      if (const std::error_code error = vk::WriteOutputFile(options.png_dump, png))
        notes.push_back("cannot write " + options.png_dump + ": " + error.message());
    });
  }
  vk::Display& shown = dump ? static_cast<vk::Display&>(*dump) : display;
  vk::Console console(keys, shown, clock);
  std::unique_ptr<vk::AudioSink> sink = vk::MakeAudioSink(options.mute);
  vk::SoundService sound(clock, *sink);
  vk::ChosenInterpreter interpreter(machine);
  vk::HostRenamer renamer;
  vk::AppServices services{console, sound, interpreter, machine, renamer, HostSettingsLocation()};
  return vk::RunApplication(services);
}

// Closing the window ends the program as Esc at the menu does.
int RunInWindow(const Options& options, vk::Machine& machine, Notes& notes) {
  std::unique_ptr<vk::ConsoleWindow> window = vk::OpenConsoleWindow();
  try {
    return RunOn(options, machine, *window, *window, notes);
  } catch (const vk::WindowClosed&) {
    return 0;
  }
}

// A terminal that cannot place the cursor gets no picture; an unknown one is
// drawn as an xterm, and told so once the program has ended.
int RunOnTerminal(const Options& options, vk::Machine& machine, Notes& notes) {
  const char* term = std::getenv("TERM");
  const std::string term_name = term != nullptr ? term : "";
  const vk::Terminfo terminal = vk::Terminfo::Load(term_name);
  if (terminal.Described() && !terminal.String("cup")) {
    std::fprintf(stderr,
                 "%s: the terminal TERM=%s cannot move the cursor (its terminfo entry has no "
                 "cup); run the program in one that can, or with --window\n",
                 kProgram.data(), term_name.c_str());
    return 1;
  }
  if (!terminal.Described()) {
    notes.push_back(term_name.empty()
                        ? "TERM is not set: the picture was drawn as for an xterm"
                        : "TERM=" + term_name +
                              " has no terminfo entry: the picture was drawn as for an xterm");
  }
  vk::TerminalSession session;
  vk::TerminalDisplay display(
      [&session](std::string_view bytes) { session.Write(bytes); }, session.Size(),
      vk::ColourDepthFromEnvironment(ChosenColours(options), terminal), terminal,
      vk::LocaleIsUtf8() ? vk::GlyphSet::kUnicode : vk::GlyphSet::kAscii);
  display.WhenBelowMoves([&session](std::string_view bytes) { session.SetLeaveBelow(bytes); });
  vk::TerminalKeys keys(session, display, terminal);
  return RunOn(options, machine, keys, display, notes);
}

// Every problem of the options file, each with its line; 2 when there is
// any, or when the file cannot be read.
int CheckOptions(const Options& options) {
  const std::filesystem::path path =
      options.options_file.empty()
          ? vk::ChooseSettingsFile(HostSettingsLocation(), vk::kOptionsFileRule)
          : std::filesystem::path(options.options_file);
  const std::optional<vk::UserOptions> read = vk::ReadOptionsFile(path);
  if (!read) {
    std::fprintf(stderr, "%s: %s: no such file\n", kProgram.data(), path.c_str());
    return kUsageError;
  }
  for (const vk::OptionsProblem& problem : read->problems)
    std::printf("%s\n", vk::ProblemText(path.string(), problem).c_str());
  if (!read->problems.empty()) return kUsageError;
  std::printf("%s: no problems, %zu of %zu slots filled\n", path.c_str(), read->actions.size(),
              vk::OptionSlots().size());
  return 0;
}

int ListMachines() {
  const std::vector<vk::ProfileEntry> profiles = vk::ListProfiles(vk::ProfileDirectories());
  if (profiles.empty()) {
    std::fprintf(stderr, "%s: no machine profiles are installed\n", kProgram.data());
    return 1;
  }
  std::size_t width = 0;
  for (const vk::ProfileEntry& profile : profiles) width = std::max(width, profile.name.size());
  for (const vk::ProfileEntry& profile : profiles) {
    std::printf("%-*s  %s\n", static_cast<int>(width), profile.name.c_str(),
                profile.description.c_str());
  }
  return 0;
}

std::unique_ptr<vk::Machine> MakeMachine(const Options& options, std::string& error) {
  if (options.machine.empty()) return std::make_unique<vk::HostMachine>();
  const std::filesystem::path path =
      vk::FindProfile(options.machine, vk::ProfileDirectories(), error);
  if (path.empty()) return nullptr;
  return vk::LoadProfileMachine(path.string(), error);
}

// Standard output could not take it all: a full device, an error of the
// file or terminal is named on standard error; a reader gone away (EPIPE,
// when SIGPIPE is ignored) ends the run quietly. Either way the status is 1.
int OutputFailed(int reason) {
  if (reason == 0) reason = EIO;
  if (reason != EPIPE)
    std::fprintf(stderr, "%s: write error: %s\n", kProgram.data(), std::strerror(reason));
  return 1;
}

// `status`, once standard output is flushed whole.
int Finished(int status) {
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
  return OutputFailed(errno);
}

// Without the full-screen program: standard output, or FILE (WriteOutputFile).
int WriteReport(const Options& options, vk::Machine& machine) {
  const std::string report =
      vk::SystemReport(machine, vk::LocaleIsUtf8() ? vk::TextForm::kUtf8 : vk::TextForm::kAscii);
  if (options.report_file.empty() || options.report_file == "-") {
    errno = 0;
    if (std::fwrite(report.data(), 1, report.size(), stdout) != report.size())
      return OutputFailed(errno);
    return Finished(0);
  }
  if (const std::error_code error = vk::WriteOutputFile(options.report_file, report)) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", kProgram.data(), options.report_file.c_str(),
                 error.message().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vk::LetFileSizeLimitFailWrites();
  vk::CleanPartialFilesOnSignals();  // first, so the terminal's handlers chain to it
  Options options;
  if (int status = ParseOptions(std::span<char*>(argv + 1, argv + argc), options); status != 0)
    return status;
  if (options.help) {
    PrintUsage();
    return Finished(0);
  }
  if (options.version) {
    std::printf("%s %s\n", kProgram.data(), VK_VERSION);
    return Finished(0);
  }
  if (!options.colours.empty() && !vk::ParseColourDepth(options.colours))
    return UsageError("'--colours' takes 16, 256 or 24bit, not '" + options.colours + "'");
  if (options.list_machines) return Finished(ListMachines());
  if (options.check_options) return Finished(CheckOptions(options));
  if (std::string why; !options.png_dump.empty() && !vk::PngLibraryAvailable(why)) {
    std::fprintf(stderr, "%s: --png-dump needs the PNG library: %s\n", kProgram.data(),
                 why.c_str());
    return 1;
  }
  std::string error;
  std::unique_ptr<vk::Machine> machine = MakeMachine(options, error);
  if (!machine) return UsageError(error);
  Notes notes;
  const auto noted = [&notes](int status) {
    for (const std::string& note : notes)
      std::fprintf(stderr, "%s: %s\n", kProgram.data(), note.c_str());
    return status;
  };
  try {
    if (options.report) return WriteReport(options, *machine);
    switch (vk::ChooseFrontEnd(options.window)) {
      case vk::FrontEnd::kWindow:
        return noted(RunInWindow(options, *machine, notes));
      case vk::FrontEnd::kTerminal:
        return noted(RunOnTerminal(options, *machine, notes));
      case vk::FrontEnd::kNeither:
        break;
    }
    std::fprintf(stderr,
                 "%s: no terminal (standard input is none and there is no controlling "
                 "terminal) and no display for a window (DISPLAY and WAYLAND_DISPLAY are not "
                 "set)\n",
                 kProgram.data());
    return 1;
  } catch (const std::exception& failure) {
    noted(0);
    std::fprintf(stderr, "%s: %s\n", kProgram.data(), failure.what());
    return 1;
  }
}
