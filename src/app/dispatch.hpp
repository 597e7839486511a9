#pragma once

// The dispatch of a selection code to its action: one table, built once, from
// each code to what runs it: a handler of the application's own (the ranges
// below) or the command action the action tables hold for the code.

#include <span>

#include "app/application.hpp"
#include "app/catalogue.hpp"

namespace vk {

struct MenuSettings;

enum class AfterAction { kMenu, kEnd };

// Runs the action of `code` with the run's services and settings record.
using ActionHandler = AfterAction (*)(AppServices& services, MenuSettings& settings,
                                      SelectionCode code);

struct DispatchEntry {
  SelectionCode first_code;
  SelectionCode last_code;
  ActionHandler handler;
};

// The application's own actions, in code order; the ranges do not overlap,
// and no action table holds a code they cover.
std::span<const DispatchEntry> DispatchTable();

// Runs the action of `code`. A code with no action (or with two), or one its
// handler has no action for, is a fault of the program, not of the action:
// it throws std::logic_error, which ends the program.
AfterAction RunAction(AppServices& services, MenuSettings& settings, SelectionCode code);

}  // namespace vk
