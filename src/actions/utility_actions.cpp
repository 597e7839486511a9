#include "actions/action_tables.hpp"

namespace vk {

namespace {

// A fixed line run over the menu; the menu returns when it ends.
CommandAction Direct(int code, const char* command) {
  return {code, {steps::Run({command})}};
}

// One answer appended to a command word, run over the menu.
CommandAction Asked(int code, const char* prompt, const char* command) {
  using namespace steps;
  return {code, {Ask(17, prompt), Run({command, A1})}};
}

}  // namespace

const ActionTable& UtilityActions() {
  using namespace steps;
  static const ActionTable table = {
      // Menu " J " (98, the debug page, belongs to the text pages).
      Asked(91, "Enter Drive Letter and Label (A:DOS):", "Label "),
      {92,
       {Ask(17, "Enter File Name To View:"), Clear(), Run({"Type ", A1}),
        KeyPause("press any key")}},
      Asked(93, "Drive Letter To Reassign (A=B):", "ASSIGN "),
      // The user types any quotation marks; none are added.
      {94,
       {Ask(17, "Enter String To Search With Quotation Marks:"),
        Ask(18, "Enter File Name To Search:"), Run({"Find ", A1, " ", A2})}},
      Asked(95, "Enter Source Drive and File, Enter Target Drive (C:*.Doc A:):", "BACKUP "),
      Asked(96, "Enter Target Drice, Enter Source Drive (A: C:):", "RESTORE "),
      Listing(97, "Verify", "Press any key"),
      {99,
       {Ask(17, "Enter Drive Letter And/or Path:"), Run({"Undelete ", A1, " /Dos"}),
        KeyPause("press any key")}},

      // Menu " K ".
      Asked(101, "Enter File Name To Convert, Converted File (Box.exe Box.com):", "Exe2bin "),
      Direct(102, "GRAFTABL"),
      Listing(103, "Join", "Press any key"),
      Direct(104, "Mode LPT1:,,"),
      Direct(105, "Mode LPT2:,,"),
      Direct(106, "Mode LPT3:,,"),
      Listing(107, "mode /?  | More", "Pess any Key"),
      Listing(108, "Dir /?", "Press any key"),
      Listing(109, "Undelete /?", "Press any key"),

      // Menu " L ".
      Listing(111, "Type Autoexec.bat | More", "Press any key"),
      Listing(112, "Type Config.sys | More", "Press any key"),
      Asked(113, "Enter Drive Letter (C:):", "Fastopen "),
      Direct(114, "Device ansi.sys"),
      Direct(115, "Device driver.sys"),
      Direct(116, "Device smartdrv.sys"),
      Direct(117, "Device himem.sys"),
      Direct(118, "Device keyboard.sys"),
      Direct(119, "Device mouse.sys"),

      // Menu " M ".
      Direct(121, "Break On"),
      Direct(122, "Break Off"),
      Asked(123, "Device To Load (ansi.sys):", "Device "),
      Asked(124, "Enter Number of Files (40):", "Files "),
      Asked(125, "Enter Number of Buffers (40):", "Buffers "),
      Listing(126, "Files", "Press any Key"),
      Listing(127, "Buffers", "Press any Key"),
      Listing(128, "Break", "Press any Key"),
      Listing(129, "Set", "Press any Key"),
  };
  return table;
}

}  // namespace vk
