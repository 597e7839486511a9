#include "actions/action_tables.hpp"

#include <utility>

#include "console/draw.hpp"

namespace vk {

namespace {

using namespace steps;

constexpr std::size_t kStatusWidth = 36;         // codes 174, 175
constexpr std::size_t kArchiveStatusWidth = 46;  // the archive group

// The archive group's opening: drive and path are changed only when given;
// the status lines are shown either way. Code 181 asks no file name.
std::vector<Step> ArchiveOpening(bool ask_file_name) {
  std::vector<Step> opening = {Ask(17, "Enter Drive Letter, May Be Blank, (A:):"),
                               Ask(18, "Enter Drive Path, May Be Blank, (\\EXE):")};
  if (ask_file_name) opening.push_back(Ask(19, "Enter File Name (Test.txt):"));
  const std::vector<Step> changes = {
      RunIfGiven(A1, {A1}),
      At(17),
      Say(draw::PadTo("Changing Drive Letter .....", kArchiveStatusWidth)),
      Pause(1),
      RunIfGiven(A2, {"cd", A2}),
      At(18),
      Say(draw::PadTo("Changing Drive Path .....", kArchiveStatusWidth)),
      Pause(1),
  };
  opening.insert(opening.end(), changes.begin(), changes.end());
  return opening;
}

// `code`: the archive group's opening, then `rest`.
CommandAction AfterOpening(int code, bool ask_file_name, const std::vector<Step>& rest) {
  std::vector<Step> sequence = ArchiveOpening(ask_file_name);
  sequence.insert(sequence.end(), rest.begin(), rest.end());
  return {code, std::move(sequence)};
}

CommandAction ArchiveTool(int code, const char* command) {
  return AfterOpening(code, true,
                      {At(19), Say(draw::PadTo("Using File Name .....", kArchiveStatusWidth)),
                       Run({command, A3}), KeyPause("Press Any Key For Main Menu...")});
}

CommandAction ShowTextFile(int code) {
  return AfterOpening(
      code, true,
      {At(19), Say(draw::PadTo("Using File Name .....", kArchiveStatusWidth)), Clear(),
       Run({"type ", A3, " | more"}), KeyPause("Press Any Key For Main Menu...")});
}

CommandAction ListPrograms(int code) {
  return AfterOpening(code, false,
                      {
                          At(19),
                          Say(draw::PadTo("Locating Files Requested....", kArchiveStatusWidth)),
                          Run({"dir *.exe | more"}),
                          Run({"dir *.com | more"}),
                          Run({"dir *.bat | more"}),
                          KeyPause("Press Any Key For Main Menu..."),
                      });
}

// The items labelled Requested Option: nothing at all.
void AddReserved(ActionTable& table, int first, int last) {
  for (int code = first; code <= last; ++code) table.push_back({code, {}});
}

ActionTable BuildArchiveActions() {
  ActionTable table = {
      // Menu " R ": no clear before the prompts; status lines go over them.
      {171,
       {Ask(16, "Enter Drive Letter (C:) :"), Ask(17, "Enter Path, (May be left Blank), (\\EXE):"),
        Run({A1}), At(16), Say("Changing Drive"), Pause(1), Run({"Cd", A2}), At(17),
        Say("Changing Directory"), Pause(1), At(18), Say("Deleting Files"), Run({"del *.*"})}},
      {172,
       {Ask(16, "Enter Drive Letter (A:):"), Ask(17, "Enter Drive Letter and/or path (C:\\EXE):"),
        Run({"xcopy ", A1, "*.* ", A2, " /s"})}},
      {173,
       {Ask(16, "Enter Drive Letter (A:):"), Ask(17, "Enter Path, May Be Blank, (\\EXE):"),
        Run({"xcopy ", A1, "*.* ", A2, " /e"})}},
      // 174 runs each change and then reports it; 175 reports and then runs.
      {174,
       {Ask(16, "Enter Drive Letter (A:):"), Ask(17, "Enter Path, May Be Blank, (\\EXE):"),
        Ask(18, "Enter Zip File Name (TEST.ZIP):"), Run({A1}), At(16),
        Say(draw::PadTo("Changing Drive", kStatusWidth)), Pause(1), Run({"Cd", A2}), At(17),
        Say(draw::PadTo("Changing Directory", kStatusWidth)), Pause(1), At(18),
        Say(draw::PadTo("Zipping File", kStatusWidth)), Run({"pkzip -rp ", A3, " *.*"}), Pause(4)}},
      {175,
       {Ask(16, "Enter Drive Letter (A:):"), Ask(17, "Enter Path, May Be Blank (\\EXE):"),
        Ask(18, "Enter File Name To Unzip (TEST.ZIP):"), At(16),
        Say(draw::PadTo("Changing Drive", kStatusWidth)), Run({A1}), Pause(3), At(17),
        Say(draw::PadTo("Changing Directory", kStatusWidth)), Run({"cd", A2}), Pause(3), At(18),
        Say(draw::PadTo("UnZipping File", kStatusWidth)), Run({"Pkunzip -d ", A3})}},
      ArchiveTool(176, "pkzip -vt "),
      ArchiveTool(177, "pkzip -v "),
      ArchiveTool(178, "zip2exe "),
      ShowTextFile(179),

      // Menu " S ".
      ListPrograms(181),
  };
  AddReserved(table, 182, 189);
  AddReserved(table, 199, 199);
  AddReserved(table, 201, 209);
  AddReserved(table, 211, 219);
  AddReserved(table, 221, 228);
  // Menu " W " item 9: only a notice, which fills row 18.
  table.push_back(
      {229,
       {At(18),
        Say("---   This Function will wait until the rest of the menu options are full    ---"),
        Pause(3)}});
  return table;
}

}  // namespace

const ActionTable& ArchiveActions() {
  static const ActionTable table = BuildArchiveActions();
  return table;
}

}  // namespace vk
