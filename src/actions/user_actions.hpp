#pragma once

// The items users define for the reserved slots of menus " S " to " W ": the
// same Ask, Clear, Run and pause steps the built-in items are written in,
// taken from a record instead of a table.

#include <string>
#include <vector>

namespace vk {

class Console;
class PathRenamer;
class CommandInterpreter;

// One piece of a user's command line: text, or the answer with this number.
struct UserPiece {
  std::string text;
  int answer = 0;  // 0: text; 1-3: the answer to that prompt
  friend bool operator==(const UserPiece&, const UserPiece&) = default;
};
using UserLine = std::vector<UserPiece>;

enum class UserPause { kNone, kKey, kSeconds };

// Texts in code page 437, as the console shows them and answers are typed.
struct UserAction {
  int code = 0;                      // the selection code of the slot
  std::string label;                 // at most the slot's width
  std::vector<std::string> prompts;  // at most three: rows 17, 18 and 19
  std::vector<UserLine> lines;       // run one after the other
  bool clear = false;                // clear the screen before the first line
  UserPause pause = UserPause::kNone;
  int pause_seconds = 0;  // for UserPause::kSeconds
};

// The pause text of a user's item that waits for a key.
inline constexpr const char* kUserKeyPauseText = "Press Any Key For Main Menu...";

// Asks the prompts, clears when asked to, runs the lines with the answers put
// in, then pauses as asked. A composed line over 124 characters throws
// ActionFailure and ends the item there, as it ends a built-in one.
void RunUserAction(const UserAction& action, Console& console, CommandInterpreter& interpreter,
                   PathRenamer& renamer);

}  // namespace vk
