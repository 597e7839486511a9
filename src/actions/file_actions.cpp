#include "actions/action_tables.hpp"

namespace vk {

namespace {

// Menu " F ": one name, the attribute switch, two seconds to read the result.
CommandAction Attribute(int code, const char* prompt, const char* command) {
  using namespace steps;
  return {code, {Ask(17, prompt), Run({command, A1}), Pause(2)}};
}

}  // namespace

const ActionTable& FileActions() {
  using namespace steps;
  static const ActionTable table = {
      // Menu " E ": prompts over the menu, the command's messages below them.
      {41, {Ask(17, "Enter Directory Name:"), Run({"MD ", A1})}},
      {42, {Ask(17, "Enter Directory To Delete:"), Run({"RD ", A1})}},
      {43,
       {Ask(17, "Enter Directory Name to Change:"), Ask(18, "Enter New Directory Name:"),
        Rename(A1, A2)}},
      {44, {Ask(17, "Enter Directory To Change To:"), Run({"Cd\\", A1})}},
      {45, {Ask(17, "Enter File Name:"), MakeFile(A1)}},
      {46,
       {Ask(17, "Name of file to copy:"), Ask(18, "Enter Path To Copy To:"),
        Run({"Copy ", A1, " ", A2})}},
      {47, {Ask(17, "Enter File Name:"), Run({"Del ", A1})}},
      {48,
       {Ask(17, "Enter File Name To Rename:"), Ask(18, "Enter New File Name:"),
        Run({"Rename ", A1, " ", A2})}},
      Listing(49, "Dir /p", "Press any Key"),

      // Menu " F ".
      Attribute(51, "Enter File Name:", "attrib +R "),
      Attribute(52, "Enter File Name:", "attrib -R "),
      Attribute(53, "Enter File Nane:", "attrib +A "),
      Attribute(54, "Enter File Input:", "attrib -A "),
      Attribute(55, "Enter File Name:", "attrib +H "),
      Attribute(56, "Enter File Name:", "attrib -H "),
      Attribute(57, "Enter File Name:", "attrib +S "),
      Attribute(58, "Enter File Name:", "attrib -S "),
      Listing(59, "attrib *.* | More", "Press any key"),

      // Menu " G ".
      Listing(61, "Dir /P /O:N", "Press any key"),
      Listing(62, "Dir /P /O:S", "Press any Key"),
      Listing(63, "Dir /P /O:D", "Press any Key"),
      Listing(64, "Dir /P /O:E", "Press any Key"),
      {65, {Clear(), Run({"Dir /P /S"})}},
      Listing(66, "Dir /W", "Press any Key"),
      {67, {Clear(), Run({"Dir /P"})}},
      Listing(68, "Vol", "Press any key"),
      Listing(69, "Ver", "Press any key"),
  };
  return table;
}

}  // namespace vk
