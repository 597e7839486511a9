#include "actions/action_tables.hpp"

namespace vk {

const ActionTable& VersionPortActions() {
  using namespace steps;
  static const ActionTable table = {
      // Menu " P ".
      {151,
       {Ask(17, "Enter Drive Letter for file(s) Report (C:):"), Run({"Setver ", A1}),
        KeyPause("Press any key")}},
      {152,
       {Ask(17, "Enter Drive and Path (c:\\dos):"),
        Ask(18, "Enter File or Program Name (MSD.EXE):"),
        Ask(19, "Enter Version Number to Report: (N.NN):"), Clear(),
        Run({"Setver ", A1, " ", A2, " ", A3}), Pause(31)}},
      {153,
       {Ask(17, "Enter Drive and Path (C:\\dos):"),
        Ask(18, "Enter File or Program Name (MSD.EXE):"), Clear(),
        Run({"Setver ", A1, " ", A2, " /Delete"}), Pause(1)}},
      Listing(154, "Mem /P | More", "Press any Key"),
      Listing(155, "Mem /D | More", "Press any Key"),
      Listing(156, "Mem /C | More", "Press any Key"),
      {157,
       {Ask(17, "Enter Command.com Enviorment Size in Bytes (NNNNN):"), Clear(),
        Run({"Command /E:", A1}), KeyPause("Press any Key")}},
      {158, {Clear(), Run({"mid"})}},
      Listing(159, "dir /p /a:d", "Press any key"),

      // Menu " Q ".
      Listing(161, "dir /p /a:r | more", "Press any Key"),
      Listing(162, "dir /p /a:h | More", "Press Any Key"),
      Listing(163, "dir /p /a:a | more", "Press Any Key"),
      Listing(164, "dir /p /a:s | more", "Press Any Key"),
      {165,
       {Ask(17, "Enter Drive Letter (C:\\):"), Clear(), Say("Press Control C To Stop"),
        Say("Building File Tree and files list."), Pause(2), Run({"tree ", A1, " /f | More"}),
        KeyPause("Press Any Key")}},
      Listing(166, "mode | more", "Press any Key"),
      {167,
       {Ask(17, "Enter The Parallel Port Number (1-3):"),
        Ask(18, "Enter the Serial Com Port Number: (1-4):"), Clear(),
        Run({"mode lpt", A1, ": = com", A2, ":"}), Say("Parallel To Serial Redirection"),
        Say("(Use the Below Menu option to reverse)"), Pause(3)}},
      {168,
       {Ask(17, "Enter The Parallel Port Number that was Switched to Serial (1-3):"), Clear(),
        Run({"mode lpt", A1}), Pause(2)}},
      {169,
       {Ask(17, "Enter Lpt Number (1-3):"), Ask(18, "Enter Charaters Per Line (80 or 132):"),
        Ask(19, "Enter Lines Per Inch (6 or 8):"), Clear(),
        Say("Resetting Line Printer Specifications:"), Run({"mode lpt", A1, ":", A2, ",", A3}),
        Pause(2)}},
  };
  return table;
}

}  // namespace vk
