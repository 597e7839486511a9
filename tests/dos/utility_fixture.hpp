#pragma once

// The DOS layer's fixture with what the utilities' tests share: tables of
// lines and the rows each shows on a cleared screen.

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
  void ExpectScreens(const std::vector<ScreenCase>& cases) {
    for (const auto& [line, rows] : cases) EXPECT_EQ(Shown(line), rows) << line;
  }
};

}  // namespace vk::test
