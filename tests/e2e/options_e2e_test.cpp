// The user's options file through the real binary: an entry run by the
// built-in DOS layer (its prompt, the answer in the lines, the directory one
// line changes kept for the next, the key pause), and --check-options.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/harness.hpp"
#include "e2e/scratch_directory.hpp"

namespace vk::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";

// The DOS form of a host directory on drive C: (the root file system).
std::string DosForm(const fs::path& path) {
  std::string form = "C:";
  for (const fs::path& part : path.relative_path()) form += "\\" + part.string();
  return form;
}

TEST(OptionsE2eTest, AnEntryRunsThroughTheBuiltInLayer) {
  const ScratchDirectory dir("options");
  std::ofstream(dir / "options.ini") << "; made by the test\r\n"
                                        "[U1]\r\n"
                                        "label = Make And Enter\r\n"
                                        "ask = Enter Directory Name:\r\n"
                                        "clear = yes\r\n"
                                        "run = md %1\r\n"
                                        "run = cd %1\r\n"
                                        "run = cd\r\n"
                                        "pause = key\r\n";
  Program program(LaunchOptions().Environment("COMSPEC", "").In(dir.path().string()));
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type("u");
  ASSERT_TRUE(program.WaitForRowText(5, "1.  Make And Enter  ")) << program.Screen().ScreenText();
  program.Type("1");
  ASSERT_TRUE(program.WaitForRowText(17, "Enter Directory Name:")) << program.Screen().ScreenText();
  program.Type("NEWDIR\r");
  ASSERT_TRUE(program.WaitForText("Press Any Key For Main Menu..."))
      << program.Screen().ScreenText();
  EXPECT_TRUE(program.Screen().Contains(DosForm(fs::canonical(dir.path())) + "\\NEWDIR"))
      << program.Screen().ScreenText();
  EXPECT_TRUE(fs::is_directory(dir / "NEWDIR"));
  program.Type("k");
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA)) << program.Screen().ScreenText();
  program.Type(keys::kEsc);
  const std::optional<ExitStatus> status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
}

TEST(OptionsE2eTest, CheckOptionsListsEveryProblemAndExitsTwo) {
  const ScratchDirectory dir("options-check");
  std::ofstream(dir / "bad.ini") << "[U1]\nlabel = Much Too Long A Label\nrun = ver\n"
                                    "[Z9]\n[U2]\nlabel = Two\nask = A:\nrun = echo %2\n";
  std::ofstream(dir / "good.ini") << "[T9]\nlabel = Twenty Characters Lo\nrun = ver\n";
  Program bad(LaunchOptions().Arguments({"--check-options", "bad.ini"}).In(dir.path().string()));
  std::optional<ExitStatus> status = bad.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 2);
  std::string output = bad.Output();
  std::erase(output, '\r');
  EXPECT_EQ(output,
            "bad.ini line 2: label longer than 16 characters\n"
            "bad.ini line 4: unknown section [Z9]\n"
            "bad.ini line 8: %2 but 1 ask line\n");

  Program good(LaunchOptions().Arguments({"--check-options", "good.ini"}).In(dir.path().string()));
  status = good.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  EXPECT_NE(good.Output().find("good.ini: no problems, 1 of 35 slots filled\r\n"),
            std::string::npos)
      << good.Output();
}

}  // namespace
}  // namespace vk::e2e
