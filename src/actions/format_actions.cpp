#include "actions/action_tables.hpp"

namespace vk {

namespace {

// A program started on a cleared screen; the menu returns when it ends.
CommandAction Program(int code, const char* command) {
  using namespace steps;
  return {code, {Clear(), Run({command})}};
}

// A prompt style: the command is shown on row 1 for a second before it runs.
CommandAction PromptStyle(int code, const char* command) {
  using namespace steps;
  return {code, {Clear(), Say(command), Pause(1), Run({command}), Pause(1)}};
}

}  // namespace

const ActionTable& FormatActions() {
  using namespace steps;
  static const ActionTable table = {
      // Menu " N ". The four format variants ask for a confirmation first;
      // anything but exactly "Y" or "y" ends the action there.
      {131,
       {Ask(17, "Enter Drive Letter:"), Clear(), Run({A1}), Run({"Dir /p"}),
        KeyPause("Press any key")}},
      {132, {Ask(17, "Enter Drive Letter:"), Clear(), Run({"Unformat ", A1, " /TEST"})}},
      Program(133, "Unformat /PARTN /L"),
      {134,
       {Ask(18, "Are you Sure you want to format ? (Y or N):"), Confirm(A1),
        Ask(17, "Enter Drive Letter (A:):"), Clear(), Run({"Format ", A2, " /Q"})}},
      {135,
       {Ask(18, "Are you Sure you want to Format ? (Y or N):"), Confirm(A1),
        Ask(17, "Enter Drive Letter (A:):"), Clear(), Run({"Format ", A2, " /U"})}},
      {136,
       {Ask(16, "Are you sure you want to Format ? (Y or N):"), Confirm(A1),
        Ask(17, "Enter Drive Letter (A:):"),
        Ask(18, "Enter Floppy Size, (160, 180, 320, 360, 720, 1.2, 1.44. 2.88):"), Clear(),
        Run({"Format ", A2, " /F:", A3})}},
      {137,
       {Ask(16, "Are you sure you wat to Format? (Y or N):"), Confirm(A1),
        Ask(17, "Enter Drive Letter (A:):"), Ask(18, "Enter Tracks Per Disk Side:"),
        Ask(19, "Enter Sectors Per Track:"), Clear(),
        Run({"Format ", A2, " /T:", A3, " /N:", A4})}},
      Program(138, "msav.exe"),
      Program(139, "msd.exe"),

      // Menu " O ".
      {141, {Clear(), Run({"Doskey"}), Pause(1)}},
      PromptStyle(142, "Prompt $P$G"),
      PromptStyle(143, "Prompt $T$G"),
      PromptStyle(144, "Prompt $D$G"),
      {145, {Clear(), Run({"share"}), Pause(1)}},
      {146,
       {Clear(), Say("Press Q to Quit, Press ? for List"), KeyPause("Press any key for Debug"),
        Run({"debug"})}},
      {147,
       {Ask(17, "Enter Drive letter to assign to other drive (A C):A>C:"), Run({"Assign ", A1})}},
      {148, {Run({"assign"})}},
      Program(149, "Dosshell"),
  };
  return table;
}

}  // namespace vk
