#include "actions/action_tables.hpp"

#include <utility>

namespace vk {

namespace {

// Menu " H ": the program starts on a cleared screen once the drive is known.
CommandAction Repair(int code, const char* prompt, CommandLine line) {
  using namespace steps;
  return {code, {Ask(17, prompt), Clear(), Run(std::move(line))}};
}

CommandAction RepairWithPause(int code, const char* prompt, CommandLine line,
                              const char* pause_text) {
  CommandAction action = Repair(code, prompt, std::move(line));
  action.steps.push_back(steps::KeyPause(pause_text));
  return action;
}

}  // namespace

const ActionTable& DiskActions() {
  using namespace steps;
  static const ActionTable table = {
      // Menu " H ".
      Repair(71, "Enter Drive Letter To Format (A:):", {"Format ", A1}),
      Repair(72, "Enter Drive Letter To System Format (A:):", {"Format /S ", A1}),
      {73, {Clear(), Run({"FDISK"})}},
      RepairWithPause(74, "Enter Disk Letter To Check:", {"CHKDSK ", A1}, "Pess any Key"),
      Repair(75, "Enter Disk Drive Letter To Recover:", {"Recover ", A1}),
      RepairWithPause(76, "Enter Drive letter to Fix Allocation Table:", {"CHKDSK ", A1, " /F"},
                      "Press any Key"),
      RepairWithPause(77, "Enter Drive Letter To Repair Bad Sectors:", {"CHKDSK ", A1, "/F"},
                      "Press any Key"),
      RepairWithPause(78, "Enter File Name To Repair Sectors:", {"CHKDSK ", A1, " /F"},
                      "Press any Key"),
      RepairWithPause(79, "Enter Drive to Unformat (A:):", {"Unformat ", A1, " /U"},
                      "Press any Key"),

      // Menu " I ": no clear; the program's output follows the prompt line.
      {81, {Ask(17, "Enter Source Disk, Enter Target Disk (A: B:):"), Run({"DISKCOPY ", A1})}},
      {82, {Ask(17, "Enter Source Disk, Enter Disk To Compare (A: B:):"), Run({"DISKCOMP ", A1})}},
      {83, {Ask(17, "Enter Drive Letter (A:) :"), Run({"SYS ", A1})}},
      {84, {Run({"Verify ON"})}},
      {85, {Run({"Verify OFF"})}},
      Listing(86, "Set | More", "press any key"),
      Listing(87, "Path | More", "Press any Key"),
      {88, {Ask(17, "Enter Enviorment to Set (Sound=c:\\SBPRO):"), Run({"Set ", A1})}},
      {89, {Ask(17, "Enter New Path (C:\\DOS):"), Run({"Path ", A1})}},
  };
  return table;
}

}  // namespace vk
