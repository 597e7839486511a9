// --help, the man page and the bash completion against each other, and the
// completion run in bash as the shell runs it.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/harness.hpp"
#include "e2e/scratch_directory.hpp"

namespace vk::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VK_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The names a --help section gives ("Options:": each line's long option
// without its value, "Environment:": each line's first word). A help text
// continued on the next line, under the texts, names nothing.
std::vector<std::string> HelpSection(const std::string& help, const std::string& heading) {
  std::istringstream lines(help.substr(help.find(heading) + heading.size()));
  std::vector<std::string> words;
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && line.starts_with("  ")) {
    if (line.starts_with("                   ")) continue;
    std::istringstream row(line);
    std::string word;
    while (row >> word && word.starts_with("-") && !word.starts_with("--")) {
    }
    words.push_back(word.substr(0, word.find_first_of("=[")));
  }
  return words;
}

std::string RoffEscaped(std::string text) {
  std::string out;
  for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

std::set<std::string> Completions(const std::vector<std::string>& words);

TEST(DocsTest, ManPageAndCompletionNameEveryOptionOfTheHelp) {
  Program program(LaunchOptions{}.Arguments({"--help"}));
  ASSERT_TRUE(program.WaitForExit().has_value());
  std::string help = program.Output();
  std::erase(help, '\r');
  const std::vector<std::string> options = HelpSection(help, "Options:");
  const std::vector<std::string> environment = HelpSection(help, "Environment:");
  ASSERT_GE(options.size(), 7u) << help;
  ASSERT_GE(environment.size(), 3u) << help;
  std::istringstream help_lines(help);
  for (std::string line; std::getline(help_lines, line);)
    EXPECT_LE(line.size(), 80u) << "wider than the terminal: " << line;
  const std::string man = ReadFile(kSource / "docs/velkarion.1");
  const std::set<std::string> completed = Completions({"--"});
  for (const std::string& option : options) {
    EXPECT_NE(man.find(RoffEscaped(option)), std::string::npos) << option << " not in the man page";
    EXPECT_EQ(completed.count(option), 1u) << option << " not completed";
  }
  const std::string man_environment = man.substr(man.find(".SH ENVIRONMENT"));
  for (const std::string& variable : environment) {
    EXPECT_NE(man_environment.find(".B " + variable + "\n"), std::string::npos)
        << variable << " not in the man page";
  }
}

// The words bash would offer for the command line `words` (the last one
// being completed), in a directory holding my.json.
std::set<std::string> Completions(const std::vector<std::string>& words) {
  const ScratchDirectory dir("completion");
  std::ofstream(dir / "my.json") << "{}";
  std::string array = "'" + Program::BinaryPath() + "'";
  for (const std::string& word : words) array += " '" + word + "'";
  const std::string script = "source '" + (kSource / "completion/velkarion.bash").string() +
                             "'; COMP_WORDS=(" + array +
                             "); COMP_CWORD=" + std::to_string(words.size()) +
                             "; _velkarion; printf '%s\\n' \"${COMPREPLY[@]}\"";
  const std::string command = "cd '" + dir.path().string() + "' && bash -c \"$VK_SCRIPT\"";
  ::setenv("VK_SCRIPT", script.c_str(), 1);
  std::set<std::string> offered;
  if (std::FILE* out = ::popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, out) != nullptr) {
      std::string word = line;
      if (!word.empty() && word.back() == '\n') word.pop_back();
      if (!word.empty()) offered.insert(word);
    }
    ::pclose(out);
  }
  return offered;
}

TEST(DocsTest, CompletionOffersOptionsProfilesDepthsAndFiles) {
  using Words = std::set<std::string>;
  const Words profiles = {"486-windows-netware", "at-286-xms", "deskpro-386-qemm", "ps2-model30",
                          "xt-8088-ems"};
  Words profiles_and_file = profiles;
  profiles_and_file.insert("my.json");
  const struct {
    std::vector<std::string> words;
    Words offered;
  } cases[] = {
      {{"--ma"}, {"--machine"}},
      {{"--l"}, {"--list-machines"}},
      {{"--mute", "--m"}, {"--machine", "--mono", "--mute"}},
      {{"--machine", ""}, profiles_and_file},
      {{"--machine", "at"}, {"at-286-xms"}},
      {{"--machine", "m"}, {"my.json"}},
      {{"--colours", ""}, {"16", "256", "24bit"}},
      {{"--colours", "2"}, {"256", "24bit"}},
      {{"--report", ""}, {"my.json"}},
      {{"--report", "--li"}, {"--list-machines"}},
      {{"--png-dump", "m"}, {"my.json"}},
      {{"--check-options", ""}, {"my.json"}},
      {{"--ch"}, {"--check-options"}},
      {{"--colours", "="}, {"16", "256", "24bit"}},  // --colours=
      {{"--colours", "=", "2"}, {"256", "24bit"}},
      {{"--machine", "=", "at"}, {"at-286-xms"}},
      {{"-"},
       {"-h", "-V", "--help", "--version", "--mute", "--png-dump", "--machine", "--list-machines",
        "--report", "--check-options", "--colours", "--mono", "--window"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.front() + " " + c.words.back());
    EXPECT_EQ(Completions(c.words), c.offered);
  }
}

}  // namespace
}  // namespace vk::e2e
