#pragma once

// The DOS layer's fixture with what the utilities' tests share: a line run
// on a cleared screen and the rows it wrote.

#include <string>
#include <utility>
#include <vector>

#include "dos_fixture.hpp"

namespace vk::test {

using Lines = std::vector<std::string>;
// A command line and the rows it shows on a cleared screen.
using ScreenCase = std::pair<std::string, Lines>;

class UtilityFixture : public DosFixture {
 protected:
  Lines Shown(const std::string& line) {
    console().ClearScreen();
    Run(line);
    return Written();
  }
  void ExpectScreens(const std::vector<ScreenCase>& cases) {
    for (const auto& [line, rows] : cases) EXPECT_EQ(Shown(line), rows) << line;
  }
};

}  // namespace vk::test
