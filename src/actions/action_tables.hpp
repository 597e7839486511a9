#pragma once

// The command actions, one table per group of menus, each entry chosen by its
// selection code. The application's dispatch routes each code to its action.

#include <span>
#include <vector>

#include "actions/command_runner.hpp"

namespace vk {

using ActionTable = std::vector<CommandAction>;

const ActionTable& SystemActions();       // menu " C " items 2-9, " D " item 9, " X " item 1
const ActionTable& FileActions();         // menus " E ", " F ", " G "
const ActionTable& DiskActions();         // menus " H ", " I "
const ActionTable& UtilityActions();      // menus " J " to " M " (not the debug page, 98)
const ActionTable& FormatActions();       // menus " N ", " O "
const ActionTable& VersionPortActions();  // menus " P ", " Q "
const ActionTable& ArchiveActions();      // menus " R " to " W " (not " T " items 1-8)

// A fixed line run on a cleared screen, then a key pause showing `pause_text`:
// the shape of most listings and reports.
CommandAction Listing(int code, const char* command, const char* pause_text);

// Every table above, in menu order. A code stands in one table at most.
std::span<const ActionTable* const> ActionTables();

}  // namespace vk
