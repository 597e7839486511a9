#include "app/catalogue.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vk {
namespace {

struct MenuShape {
  char letter;
  std::vector<std::size_t> widths;  // item text lengths, padding blanks included
};

std::vector<std::size_t> Same(std::size_t width, int count) {
  return std::vector<std::size_t>(static_cast<std::size_t>(count), width);
}

TEST(CatalogueTest, TitlesAndItemWidthsOfEveryMenu) {
  std::vector<std::size_t> d = Same(22, 9);
  d[8] = 21;
  std::vector<std::size_t> r = Same(44, 9);
  r[0] = 43;
  std::vector<std::size_t> s = Same(18, 9);
  s[0] = 34;
  std::vector<std::size_t> w = Same(18, 9);
  w[8] = 52;
  const MenuShape shapes[] = {
      {'A', Same(21, 7)}, {'B', Same(23, 9)}, {'C', Same(19, 9)}, {'D', d},
      {'E', Same(18, 9)}, {'F', Same(21, 9)}, {'G', Same(19, 9)}, {'H', Same(23, 9)},
      {'I', Same(22, 9)}, {'J', Same(22, 9)}, {'K', Same(30, 9)}, {'L', Same(31, 9)},
      {'M', Same(31, 9)}, {'N', Same(28, 9)}, {'O', Same(27, 9)}, {'P', Same(28, 9)},
      {'Q', Same(28, 9)}, {'R', r},           {'S', s},           {'T', Same(22, 9)},
      {'U', Same(18, 9)}, {'V', Same(18, 9)}, {'W', w},           {'X', Same(23, 2)},
  };
  const MenuCatalogue catalogue = FillCatalogue();
  ASSERT_EQ(MenuCount(catalogue), 24);
  for (std::size_t k = 0; k < 24; ++k) {
    const Menu& menu = catalogue.menus[k];
    SCOPED_TRACE(menu.title);
    EXPECT_EQ(menu.title, (std::string{' ', shapes[k].letter, ' '}));
    EXPECT_FALSE(menu.description.empty());
    EXPECT_LE(menu.description.size(), 80u);
    ASSERT_EQ(ItemCount(menu), static_cast<int>(shapes[k].widths.size()));
    for (std::size_t item = 0; item < shapes[k].widths.size(); ++item) {
      EXPECT_EQ(menu.items[item].size(), shapes[k].widths[item]) << menu.items[item];
      EXPECT_EQ(menu.items[item][0], ' ') << menu.items[item];
    }
  }
  for (std::size_t k = 24; k < kMenuSlots; ++k) EXPECT_TRUE(catalogue.menus[k].title.empty());
}

}  // namespace
}  // namespace vk
