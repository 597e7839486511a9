#pragma once

// The dispatch of a selection code to its action: one table of code ranges,
// each with the handler that runs the codes in it.

#include <span>

#include "app/application.hpp"
#include "app/catalogue.hpp"
#include "app/options_file.hpp"
#include "app/settings.hpp"

namespace vk {

// What lives for the whole run beside the host services.
struct RunState {
  MenuSettings settings;
  UserOptions options;  // read at start-up, never changed
};

enum class AfterAction { kMenu, kEnd };

// Runs the action of `code` with the run's services and state.
using ActionHandler = AfterAction (*)(AppServices& services, RunState& run, SelectionCode code);

struct DispatchEntry {
  SelectionCode first_code;
  SelectionCode last_code;
  ActionHandler handler;
};

// In code order; the ranges do not overlap.
std::span<const DispatchEntry> DispatchTable();

// Runs the action of `code`. A code no entry covers, or one its handler has
// no action for, is a fault of the program, not of the action: it throws
// std::logic_error, which ends the program.
AfterAction RunAction(AppServices& services, RunState& run, SelectionCode code);

}  // namespace vk
