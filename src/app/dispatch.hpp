#pragma once

// The dispatch of a selection code to its action: one table, built once, from
// each code to what runs it: a handler of the application's own (the ranges
// below), the command action the action tables hold for the code, or a
// handler in front of that action.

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

struct CommandAction;

// The code a handler runs, and the action tables' action for it when the
// handler stands in front of one (nullptr otherwise).
struct ActionCall {
  SelectionCode code;
  const CommandAction* table_action;
};

// Runs the action of `call.code` with the run's services and state.
using ActionHandler = AfterAction (*)(AppServices& services, RunState& run, const ActionCall& call);

inline constexpr bool kInFront = true;

struct DispatchEntry {
  SelectionCode first_code;
  SelectionCode last_code;
  ActionHandler handler;
  // kInFront: an action table holds every code of the range too, and the
  // handler runs instead, with that action to fall back on.
  bool in_front_of_table = false;
};

// The application's own actions, in code order; the ranges do not overlap,
// and an action table holds a code they cover only when they stand in front
// of it.
std::span<const DispatchEntry> DispatchTable();

// Runs the action of `code`. A code with no action (or with two), or one its
// handler has no action for, is a fault of the program, not of the action:
// it throws std::logic_error, which ends the program.
AfterAction RunAction(AppServices& services, RunState& run, SelectionCode code);

}  // namespace vk
