#include "actions/action_tables.hpp"

namespace vk {

const ActionTable& SystemActions() {
  using namespace steps;
  static const ActionTable table = {
      {22, {Colours(7, 0), Clear(), At(1), Say("Enter EXIT To Return To Velkarion..."), Run({""})}},
      {23,
       {Colours(7, 0), Clear(), At(10), Say("You Current Operating System Is:"), Run({"ver"}),
        Say(""), KeyPause("Press Any Key To Return To Velkarion...")}},
      {24, {Clear(), Run({"time"})}},
      {25, {Clear(), Run({"date"})}},
      // Cleared in the menu's colours, then white on black for the report.
      {26,
       {Clear(), Colours(7, 0), At(4), Say(" Your current memory specifications are:"),
        Run({"mem"}), KeyPause("Press any key to return to Velkarion....")}},
      {27, {Clear(), Run({"mode"}), KeyWait()}},
      {28,
       {Clear(), Run({"prompt $p$g"}),
        KeyPause("Prompt changed to show directory, Press any key....")}},
      {29,
       {Clear(), Say("Counting Directories..."), Run({"tree | more"}),
        KeyPause(" Press any key for main menu......")}},
      // The answer alone is the line: a drive letter makes that drive current.
      {39, {Ask(17, "Enter Drive Letter To Chabge To (A:):"), Run({A1}), Pause(1)}},
      {231, {Clear(), Say("Type Exit to Return To Velkarion"), Run({""})}},
  };
  return table;
}

}  // namespace vk
