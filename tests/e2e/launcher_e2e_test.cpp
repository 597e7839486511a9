// The host launcher's options through the real binary: profiles that cannot
// be read end with a clear message and status 2, never a crash or a hang.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/harness.hpp"
#include "e2e/scratch_directory.hpp"

namespace vk::e2e {
namespace {

namespace fs = std::filesystem;

TEST(LauncherE2eTest, UnreadableProfilesEndWithAMessageAndStatusTwo) {
  ScratchDirectory dir("launcher-e2e");
  std::ofstream(dir / "overflow.json") << R"({"name": 1e400})";
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {(dir / "overflow.json").string(), "overflow.json: not valid JSON: number overflow"},
      {"/dev/zero", "velkarion: /dev/zero: not a regular file"},
      {(dir / "pipe.json").string(), "pipe.json: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Program program(LaunchOptions{}.Arguments({"--machine", c.path}));
    const auto status = program.WaitForExit();
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_TRUE(status->exited) << "signal " << status->signal;
    EXPECT_EQ(status->code, 2);
    EXPECT_NE(program.Output().find(c.message), std::string::npos) << program.Output();
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the program wrote to the terminal, line ends as written ("\n").
std::string Written(const Program& program) {
  std::string text = program.Output();
  std::erase(text, '\r');  // the terminal's own CR before each LF
  return text;
}

ExitStatus Finish(Program& program) {
  const auto status = program.WaitForExit();
  EXPECT_TRUE(status.has_value()) << "still running";
  return status.value_or(ExitStatus{});
}

TEST(LauncherE2eTest, ReportOfAProfileByNameWithoutTheFullScreenProgram) {
  ScratchDirectory dir("launcher-e2e");
  const std::string file = (dir / "report.txt").string();
  Program to_file(LaunchOptions{}.Arguments({"--machine", "deskpro", "--report", file}));
  EXPECT_EQ(Finish(to_file).code, 0);
  EXPECT_EQ(Written(to_file), "");  // nothing drawn: no full-screen program
  EXPECT_TRUE(to_file.TerminalCooked());
  const std::string report = ReadFile(file);
  EXPECT_TRUE(report.starts_with("Hardware Information\n╔═"));
  EXPECT_NE(report.find("║  BIOS Category     : Compaq"), std::string::npos);
  EXPECT_NE(report.find("'386 Extended Memory Manager : Quarterdeck QEMM-386"), std::string::npos);
  EXPECT_NE(report.find("║   D:      Stacker Drive"), std::string::npos);
  EXPECT_EQ(report.find('\x1b'), std::string::npos);
  // The same text on standard output, with "-" or no FILE.
  for (const char* target : {"-", ""}) {
    std::vector<std::string> words{"--report", target, "--machine", "deskpro-386-qemm"};
    if (*target == '\0') words.erase(words.begin() + 1);
    Program to_output(LaunchOptions{}.Arguments(words));
    EXPECT_EQ(Finish(to_output).code, 0);
    EXPECT_EQ(Written(to_output), report) << target;
  }
}

// A name that leads to the terminal the program writes on is written into,
// never replaced by a file.
TEST(LauncherE2eTest, ReportIntoStandardOutputByName) {
  Program program(LaunchOptions{}.Arguments({"--machine=at-286", "--report=/dev/stdout"}));
  EXPECT_EQ(Finish(program).code, 0);
  EXPECT_TRUE(Written(program).starts_with("Hardware Information\n")) << Written(program);
}

TEST(LauncherE2eTest, ListMachinesNamesEachInstalledProfile) {
  Program program(LaunchOptions{}.Arguments({"--list-machines"}));
  EXPECT_EQ(Finish(program).code, 0);
  const std::string listing = Written(program);
  for (const char* line :
       {"486-windows-netware  486 with internal coprocessor, VESA VGA, MS-DOS 6.22",
        "\nat-286-xms           AT 286 with 80287, EGA, DR-DOS 6.0 loaded high",
        "\ndeskpro-386-qemm     Deskpro 386", "\nps2-model30          PS/2 Model 30",
        "\nxt-8088-ems          PC/XT, 8088 with 8087"}) {
    EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
  }
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 5);
}

TEST(LauncherE2eTest, UnknownProfileNameIsAUsageError) {
  Program program(LaunchOptions{}.Arguments({"--machine", "vax", "--report"}));
  const ExitStatus status = Finish(program);
  EXPECT_EQ(status.code, 2);
  EXPECT_NE(Written(program).find("velkarion: no machine profile named 'vax'"), std::string::npos)
      << Written(program);
}

// A fault that is not an action's failure, here the terminal closing under a
// help page while the program ignores SIGHUP, is not named on row 25 with the
// menu going on: it reaches the launcher, which gives the terminal back, names
// the fault on standard error and ends with status 1.
TEST(LauncherE2eTest, AFaultOutsideTheActionsEndsTheProgramAndIsNamed) {
  ScratchDirectory dir("launcher-e2e");
  const std::string errors = (dir / "stderr.txt").string();
  Program program(LaunchOptions{}.WithHangupIgnored().ErrorsTo(errors));
  ASSERT_TRUE(program.WaitForRowText(25, "Display Information About Professional Velkarion."))
      << program.Screen().ScreenText();
  program.Type(keys::kEnter);  // About: its first page waits for a key
  ASSERT_TRUE(program.WaitForText("press a key")) << program.Screen().ScreenText();
  program.CloseTerminal();
  const auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "the program kept running without its terminal";
  EXPECT_TRUE(status->exited) << "signal " << status->signal;
  EXPECT_EQ(status->code, 1);
  std::ifstream file(errors);
  const std::string named{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(named, "velkarion: the terminal has closed\n");
}

struct Plain {
  ExitStatus status;
  std::string errors;  // standard error
};

// The binary with `arguments`, its standard output on `output` (stdin
// /dev/null, no terminal), SIGPIPE ignored when asked; standard error read.
Plain RunPlain(const std::vector<std::string>& arguments, int output, bool ignore_sigpipe = false) {
  int errors[2];
  if (::pipe(errors) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int none = ::open("/dev/null", O_RDONLY);
    ::dup2(none, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    ::close(errors[0]);
    ::signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
    std::vector<std::string> words{Program::BinaryPath()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(errors[1]);
  Plain ran;
  char buffer[4096];
  for (ssize_t got; (got = ::read(errors[0], buffer, sizeof buffer)) > 0;)
    ran.errors.append(buffer, static_cast<std::size_t>(got));
  ::close(errors[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ran.status.exited = WIFEXITED(status);
  ran.status.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.status.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return ran;
}

// What the options print goes to standard output; when it cannot all be
// written there, the run says so and ends with status 1. A reader that has
// gone away ends it as the shell expects: by SIGPIPE, or, with that signal
// ignored, quietly with status 1.
TEST(LauncherE2eTest, WriteErrorsOnStandardOutputAreNamedWithStatusOne) {
  const std::vector<std::vector<std::string>> printing = {
      {"--help"}, {"-V"}, {"--list-machines"}, {"--report", "--machine", "at-286"}};
  for (const auto& arguments : printing) {
    SCOPED_TRACE(arguments.front());
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const Plain on_full = RunPlain(arguments, full);
    ::close(full);
    EXPECT_TRUE(on_full.status.exited);
    EXPECT_EQ(on_full.status.code, 1);
    EXPECT_EQ(on_full.errors, "velkarion: write error: No space left on device\n");

    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    ::close(pipe_ends[0]);  // nobody reads
    const Plain killed = RunPlain(arguments, pipe_ends[1]);
    EXPECT_EQ(killed.status.signal, SIGPIPE);
    EXPECT_EQ(killed.errors, "");
    const Plain ignored = RunPlain(arguments, pipe_ends[1], true);
    ::close(pipe_ends[1]);
    EXPECT_TRUE(ignored.status.exited);
    EXPECT_EQ(ignored.status.code, 1);
    EXPECT_EQ(ignored.errors, "");
  }
}

}  // namespace
}  // namespace vk::e2e
