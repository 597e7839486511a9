// The real binary: in a window under Xvfb, driven with xdotool and looked at
// with xwd; and on the terminal, where it must not map SDL at all.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_fixture.hpp"
#include "app/main_loop.hpp"
#include "app/settings.hpp"
#include "console/keys.hpp"
#include "e2e/harness.hpp"
#include "window_support.hpp"
#include "x_close_button.hpp"

extern char** environ;

namespace vk::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct SpawnOptions {
  std::string directory;  // empty: this one
  int stdout_fd = -1, stderr_fd = -1;
  bool new_session = false;  // no controlling terminal
  // Variables of this process left out of the child's environment.
  std::vector<std::string> unset;
};

// Runs `argv` with `extra` added to the environment, with standard input from
// /dev/null. Returns its pid, or -1.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
            const SpawnOptions& options = {}) {
  std::vector<std::string> env_strings(extra);
  // The offscreen driver the other tests of this process ask for stays theirs.
  std::vector<std::string> unset = options.unset;
  unset.emplace_back("SDL_VIDEODRIVER");
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    bool keep = true;
    for (const std::string& name : unset) keep = keep && !entry.starts_with(name + "=");
    if (keep) env_strings.emplace_back(entry);
  }
  std::vector<char*> env;
  for (std::string& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  std::vector<std::string> arg_strings(argv);
  std::vector<char*> args;
  for (std::string& s : arg_strings) args.push_back(s.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (options.stdout_fd >= 0)
    posix_spawn_file_actions_adddup2(&actions, options.stdout_fd, STDOUT_FILENO);
  if (options.stderr_fd >= 0)
    posix_spawn_file_actions_adddup2(&actions, options.stderr_fd, STDERR_FILENO);
  if (!options.directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (options.new_session) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), env.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The exit status, or nullopt when it still runs after `limit`.
std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(10ms);
  } while (Clock::now() < end);
  return std::nullopt;
}

struct Ran {
  std::string out;  // standard output, or with `errors` standard error
  std::optional<int> status;
};

// Runs `argv` to its end and takes what it writes.
Ran RunToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
             SpawnOptions options = {}, bool errors = false) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  (errors ? options.stderr_fd : options.stdout_fd) = pipe_fds[1];
  const pid_t pid = Spawn(argv, extra, options);
  close(pipe_fds[1]);
  Ran ran;
  char buffer[65536];
  for (ssize_t got; (got = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    ran.out.append(buffer, static_cast<std::size_t>(got));
  close(pipe_fds[0]);
  if (pid > 0) ran.status = WaitExit(pid, 10s);
  return ran;
}

// What `argv` writes to standard output, once it has ended.
std::string Output(const std::vector<std::string>& argv, const std::vector<std::string>& extra) {
  return RunToEnd(argv, extra).out;
}

// An X server of its own, on a display number it picks itself, with a
// screen of `screen` (width x height x depth). It never resets: by default
// the server starts afresh when its last client leaves, and a program
// connecting just then (while xdotool looks for its window) is refused.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten",
                  "tcp", "-noreset"},
                 {});
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      WaitExit(pid_, 5s);
    }
  }
  const std::string& Name() const { return name_; }
  std::vector<std::string> Environment() const { return {"DISPLAY=" + name_}; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// An XWD dump (xwd -silent) as 0xRRGGBB pixels.
std::optional<Image> ParseXwd(const std::string& data) {
  auto card = [&](std::size_t index) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * index;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
  };
  if (data.size() < 100) return std::nullopt;
  const std::uint32_t header = card(0), width = card(4), height = card(5), byte_order = card(7);
  const std::uint32_t bits = card(11), line = card(12), colours = card(19);
  const std::uint32_t masks[3] = {card(14), card(15), card(16)};
  const std::size_t offset = header + 12u * colours;
  const std::uint32_t bytes = bits / 8;
  if ((bytes != 3 && bytes != 4) || data.size() < offset + std::size_t{line} * height)
    return std::nullopt;
  Image image{static_cast<int>(width), static_cast<int>(height), {}};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const auto* p =
          reinterpret_cast<const unsigned char*>(data.data()) + offset + y * line + x * bytes;
      std::uint32_t value = 0;
      for (std::uint32_t k = 0; k < bytes; ++k) {
        const std::uint32_t shift = byte_order == 0 ? 8 * k : 8 * (bytes - 1 - k);
        value |= std::uint32_t{p[k]} << shift;
      }
      std::uint32_t rgb = 0;
      for (std::uint32_t mask : masks) {
        const int low = __builtin_ctz(mask);
        rgb = (rgb << 8) | ((value & mask) >> low);
      }
      image.pixels.push_back(rgb);
    }
  }
  return image;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Without the date and time in the bar the first screen does not depend on
// the hour it is started at.
MenuSettings TimelessSettings() {
  MenuSettings settings;
  settings.TimeDisplay = 0;
  settings.DateDisplay = 0;
  return settings;
}

Screen MenuScreen(const MenuSettings& settings, const std::vector<std::string>& keys) {
  MenuFixture menu;
  menu.settings = settings;
  for (const std::string& key : keys) menu.keys.After(0.1).Press(key);
  menu.keys.After(0.1).Esc();
  menu.Pick();
  return menu.console.GetScreen();
}

// The closing screen after menu " X " item 2, drawn over the menu as it was.
Screen ClosingScreenOf(const MenuSettings& settings) {
  MenuFixture menu;
  menu.settings = settings;
  menu.keys.After(0.1).Press("x").After(0.1).Press("2");
  EXPECT_EQ(menu.Pick(), 232);
  ClosingScreen(menu.console);
  return menu.console.GetScreen();
}

// The expected window for `screen`, made again only when the size differs
// from the one `kept` was made for.
const Image& Expected(std::optional<Image>& kept, const Screen& screen, Phase phase, int width,
                      int height) {
  if (!kept || kept->width != width || kept->height != height)
    kept = ExpectedWindow(screen, phase, width, height);
  return *kept;
}

// On a desktop the window opens at the picture's size, or at twice it where
// that fits.
class WindowE2e : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display_.Name().empty()) << "Xvfb did not start (Debian package xvfb)";
    Start();
  }
  // Starts the program in its window (again, once it has ended), with
  // standard error kept in a file of the directory.
  void Start() {
    directory_.Write(SettingsLine(TimelessSettings()));
    settings_bytes_ = directory_.Read();
    std::vector<std::string> environment = display_.Environment();
    // The summary of the suppressions used would land among the errors looked at.
    environment.push_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" VK_LSAN_SUPPRESSIONS);
    SpawnOptions options;
    options.directory = directory_.path().string();
    options.stderr_fd = open(ErrorsFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    exit_.reset();
    window_ = 0;
    pid_ = Spawn({e2e::Program::BinaryPath(), "--window", "--mute"}, environment, options);
    close(options.stderr_fd);
    ASSERT_GT(pid_, 0);
    const auto end = Clock::now() + 30s;
    while (window_ == 0 && Clock::now() < end) {
      const std::string found = Output(
          {"xdotool", "search", "--onlyvisible", "--name", "^Velkarion$"}, display_.Environment());
      window_ = std::strtoul(found.c_str(), nullptr, 10);
      if (window_ == 0) std::this_thread::sleep_for(20ms);
    }
    ASSERT_NE(window_, 0u) << "no window appeared";
    Output({"xdotool", "windowfocus", "--sync", std::to_string(window_)}, display_.Environment());
  }
  void TearDown() override {
    if (pid_ > 0 && !exit_) {
      kill(pid_, SIGKILL);
      WaitExit(pid_, 5s);
    }
  }

  std::optional<Image> Screenshot() {
    return ParseXwd(
        Output({"xwd", "-silent", "-id", std::to_string(window_)}, display_.Environment()));
  }
  // Waits until the window has shown `screen` with the cursor in both of its
  // blink phases. The expected pictures are made once per window size, so
  // shots follow each other quickly (a slow loop could take every shot in
  // one phase of the blink) also in the sanitizer build.
  ::testing::AssertionResult ShowsSoon(const Screen& screen) {
    ::testing::AssertionResult last = ::testing::AssertionFailure() << "no screenshot";
    bool seen[2] = {false, false};
    std::optional<Image> expected[2];
    for (auto end = Clock::now() + 10s; Clock::now() < end && !(seen[0] && seen[1]);) {
      const std::optional<Image> shot = Screenshot();
      if (!shot) continue;
      for (bool cursor : {false, true}) {
        ::testing::AssertionResult same = SameImage(
            Expected(expected[cursor], screen, {true, cursor}, shot->width, shot->height), *shot);
        if (same) seen[cursor] = true;
        if (cursor && !same) last = same;
      }
    }
    if (seen[0] && seen[1]) return ::testing::AssertionSuccess();
    return last << (seen[0] ? " (the cursor never showed as expected)" : "");
  }
  void Key(const std::string& name) {
    // Typed through the XTEST extension, as a keyboard types into the focused window.
    Output({"xdotool", "key", name}, display_.Environment());
  }
  std::optional<int> Exit() {
    exit_ = WaitExit(pid_, 5s);
    return exit_;
  }
  // Looks once; a program that has ended keeps its status for Exit.
  bool Running() {
    if (!exit_) exit_ = WaitExit(pid_, 0ms);
    return !exit_;
  }
  std::filesystem::path ErrorsFile() const { return directory_.path() / "errors.txt"; }
  // What the program wrote to standard error.
  std::string Errors() const { return ReadFile(ErrorsFile()); }
  // The program ends as Esc at the menu or the close button ends it: status
  // 0, nothing said, the settings file as it was.
  ::testing::AssertionResult EndsCleanly() {
    const std::optional<int> status = Exit();
    if (status != 0) {
      return ::testing::AssertionFailure()
             << (status ? "status " + std::to_string(*status) : std::string("still running"))
             << "; it said: " << Errors();
    }
    if (directory_.Read() != settings_bytes_)
      return ::testing::AssertionFailure() << "Menu.dat changed";
    if (!Errors().empty()) return ::testing::AssertionFailure() << "it said: " << Errors();
    return ::testing::AssertionSuccess();
  }

  VirtualDisplay display_{GetParam()};
  TempDirectory directory_;
  std::string settings_bytes_;
  pid_t pid_ = -1;
  unsigned long window_ = 0;
  std::optional<int> exit_;
};

TEST_P(WindowE2e, FirstScreenKeysAndEscAtTheMenu) {
  const MenuSettings settings = TimelessSettings();
  EXPECT_TRUE(ShowsSoon(MenuScreen(settings, {})));
  // The window's libraries show in the process's map as the terminal's
  // start must not show them.
  const std::string maps = ReadFile("/proc/" + std::to_string(pid_) + "/maps");
  EXPECT_NE(maps.find("libSDL2"), std::string::npos);
  EXPECT_NE(maps.find("libX11"), std::string::npos);
  Key("Right");
  EXPECT_TRUE(ShowsSoon(MenuScreen(settings, {ExtendedKey(scan::kRight)})));
  Key("Escape");
  EXPECT_TRUE(EndsCleanly());
}

// While another window has the keyboard the cursor stands, drawn; it
// blinks again when the window has the keyboard back.
TEST_P(WindowE2e, TheCursorStandsWhileAnotherWindowHasTheKeyboard) {
  const Screen menu = MenuScreen(TimelessSettings(), {});
  ASSERT_TRUE(ShowsSoon(menu));
  SpawnOptions quiet;
  quiet.stderr_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t other = Spawn({"xlogo"}, display_.Environment(), quiet);
  close(quiet.stderr_fd);
  ASSERT_GT(other, 0) << "xlogo did not start (Debian package x11-apps)";
  unsigned long other_window = 0;
  for (auto end = Clock::now() + 10s; other_window == 0 && Clock::now() < end;) {
    const std::string found =
        Output({"xdotool", "search", "--onlyvisible", "--name", "^xlogo$"}, display_.Environment());
    other_window = std::strtoul(found.c_str(), nullptr, 10);
  }
  ASSERT_NE(other_window, 0u);
  Output({"xdotool", "windowfocus", "--sync", std::to_string(other_window)},
         display_.Environment());
  // The focus change reaches the program a moment after the server has made
  // it: the first shot that shows the cursor may be a turn later.
  std::optional<Image> cursor_shown;
  auto stands = [&](const Image& shot) {
    return SameImage(Expected(cursor_shown, menu, {true, true}, shot.width, shot.height), shot);
  };
  bool standing = false;
  for (auto end = Clock::now() + 5s; !standing && Clock::now() < end;) {
    const std::optional<Image> shot = Screenshot();
    standing = shot && stands(*shot);
  }
  ASSERT_TRUE(standing) << "the cursor never stood";
  // From then on, over several of the cursor's turns (one each 114 ms), every
  // shot shows it.
  int shots = 0;
  for (auto end = Clock::now() + 600ms; Clock::now() < end || shots < 8;) {
    const std::optional<Image> shot = Screenshot();
    ASSERT_TRUE(shot);
    ASSERT_TRUE(stands(*shot)) << "shot " << shots;
    ++shots;
  }
  Output({"xdotool", "windowfocus", "--sync", std::to_string(window_)}, display_.Environment());
  EXPECT_TRUE(ShowsSoon(menu));
  kill(other, SIGTERM);
  WaitExit(other, 5s);
  Key("Escape");
  EXPECT_TRUE(EndsCleanly());
}

TEST_P(WindowE2e, TheCloseButtonEndsTheProgramWithStatusZero) {
  ASSERT_TRUE(ShowsSoon(MenuScreen(TimelessSettings(), {})));
  Key("Down");  // inside the open menu, not at its first wait
  ASSERT_TRUE(PressCloseButton(display_.Name(), window_));
  EXPECT_TRUE(EndsCleanly());
}

// Another client destroying the window (as `xdotool windowclose` does) ends
// the program as the close button does.
TEST_P(WindowE2e, DestroyedFromOutsideItEndsAsTheCloseButtonDoes) {
  ASSERT_TRUE(ShowsSoon(MenuScreen(TimelessSettings(), {})));
  Key("Down");
  ASSERT_TRUE(DestroyWindow(display_.Name(), window_));
  EXPECT_TRUE(EndsCleanly());
}

// After the exit item the closing screen stands in the window, its cursor
// on row 24 for the prompt, until a key, Alt+F4 or the close button; then
// the program ends with status 0.
TEST_P(WindowE2e, TheClosingScreenStandsUntilDismissed) {
  const MenuSettings settings = TimelessSettings();
  const Screen closing = ClosingScreenOf(settings);
  ASSERT_EQ(closing.cursor_row, 24);
  struct Dismissal {
    const char* what;
    const char* key;  // nullptr: the close button
  };
  for (const Dismissal& dismissal :
       {Dismissal{"a key", "space"}, Dismissal{"Alt+F4", "alt+F4"}, Dismissal{"close", nullptr}}) {
    SCOPED_TRACE(dismissal.what);
    if (exit_) Start();
    ASSERT_TRUE(ShowsSoon(MenuScreen(settings, {})));
    Key("x");
    Key("2");
    // Seen in both phases of its cursor, a turn of the cursor apart at least.
    EXPECT_TRUE(ShowsSoon(closing));
    EXPECT_TRUE(Running()) << "the closing screen did not stand";
    if (dismissal.key != nullptr) {
      Key(dismissal.key);
    } else {
      ASSERT_TRUE(PressCloseButton(display_.Name(), window_));
    }
    EXPECT_TRUE(EndsCleanly());
  }
}

// With no window manager to make the window fill the display, Alt+Enter
// leaves it as it was: the picture is laid out for the size it really has,
// and again when Alt+Enter brings the window back. The arrow key after each
// makes a picture that can only come once the switch has been made.
TEST_P(WindowE2e, FullScreenWithoutAWindowManagerFitsTheWindowItHas) {
  const MenuSettings settings = TimelessSettings();
  ASSERT_TRUE(ShowsSoon(MenuScreen(settings, {})));
  Key("alt+Return");
  Key("Right");
  EXPECT_TRUE(ShowsSoon(MenuScreen(settings, {ExtendedKey(scan::kRight)})));
  Key("alt+Return");
  Key("Left");
  EXPECT_TRUE(
      ShowsSoon(MenuScreen(settings, {ExtendedKey(scan::kRight), ExtendedKey(scan::kLeft)})));
  Key("Escape");
  EXPECT_TRUE(EndsCleanly());
}

// Names the cases by the screen's size.
std::string ScreenName(const ::testing::TestParamInfo<const char*>& screen) {
  const std::string text = screen.param;
  return text.substr(0, text.rfind('x'));
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowE2e, ::testing::Values("1280x1024x24", "1920x1200x24"),
                         ScreenName);

// Started from a desktop (no terminal at all) with no display either, and
// with a window asked for where no display answers.
TEST(Launcher, SaysWhenThereIsNowhereToRun) {
  SpawnOptions desktop;
  desktop.new_session = true;
  desktop.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
  const Ran neither = RunToEnd({e2e::Program::BinaryPath(), "--mute"}, {}, desktop, true);
  EXPECT_EQ(neither.status, 1);
  EXPECT_NE(neither.out.find("no terminal"), std::string::npos) << neither.out;
  EXPECT_NE(neither.out.find("no display"), std::string::npos) << neither.out;

  SpawnOptions no_wayland;
  no_wayland.unset = {"WAYLAND_DISPLAY"};
  const Ran unreachable = RunToEnd({e2e::Program::BinaryPath(), "--window", "--mute"},
                                   {"DISPLAY=:4095"}, no_wayland, true);
  EXPECT_EQ(unreachable.status, 1);
  EXPECT_NE(unreachable.out.find("cannot open a window"), std::string::npos) << unreachable.out;
}

// The terminal program loads SDL only for a window (or a tone): at start it
// maps no SDL library, nor the display libraries SDL pulls in.
TEST(TerminalStart, MapsNoSdlLibrary) {
  e2e::Program program(e2e::LaunchOptions{}.Arguments({"--mute"}));
  ASSERT_TRUE(program.WaitForText("Professional Velkarion"));
  const std::string maps = ReadFile("/proc/" + std::to_string(program.Pid()) + "/maps");
  // The list names the libraries the program did map.
  ASSERT_NE(maps.find("/libc.so"), std::string::npos) << maps;
  for (const char* library : {"libSDL2", "libX11"}) {
    EXPECT_EQ(maps.find(library), std::string::npos) << library << " is mapped:\n" << maps;
  }
}

}  // namespace
}  // namespace vk::test
