#pragma once

#include <array>
#include <string>

namespace vk {

// menu index x 10 + item number (1-9); 0 is never produced.
using SelectionCode = int;

inline constexpr int kMenuSlots = 31;
inline constexpr int kItemSlots = 9;

// One pull-down menu. Empty texts mark unused slots.
struct Menu {
  std::string title;  // " A " .. " X "
  std::string description;
  std::array<std::string, kItemSlots> items;
};

// The fixed table of the pull-down menus; slots 0-23 are filled, the rest are empty.
struct MenuCatalogue {
  std::array<Menu, kMenuSlots> menus;
};

MenuCatalogue FillCatalogue();

// Menus counted up to the first empty title.
int MenuCount(const MenuCatalogue& catalogue);
// Items counted up to the first empty item text.
int ItemCount(const Menu& menu);

}  // namespace vk
