// The terminal renderer of the real binary under sizes a terminal may report.

#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.hpp"

namespace vk::e2e {
namespace {

constexpr std::string_view kMenuA = "Display Information About Professional Velkarion.";
constexpr std::string_view kMenuB = "Make Changes In Menu's color and Design.";

// A terminal that says it is 65535x65535 (or merely 5000x5000) is drawn in an
// area around the picture: the program neither runs out of memory nor stops
// answering keys, and draws the menu again once the size is sane.
TEST(DisplayE2eTest, HugeReportedSizesNeitherEndNorStallTheProgram) {
  Program program;
  ASSERT_TRUE(program.WaitForRowText(25, kMenuA));
  for (int size : {65535, 5000}) {
    SCOPED_TRACE(size);
    program.ReportSize(size, size);
    program.Settle();
    program.Type(keys::kRight);
    program.Settle();
    ASSERT_FALSE(program.WaitForExit(100ms).has_value()) << "the program ended";
    program.Type(keys::kLeft);
  }
  program.Type(keys::kRight);
  program.Resize(25, 80);
  EXPECT_TRUE(program.WaitForRowText(25, kMenuB)) << program.Screen().ScreenText();
  program.Type(keys::kEsc);
  const auto status = program.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
}

}  // namespace
}  // namespace vk::e2e
