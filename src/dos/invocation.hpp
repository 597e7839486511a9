#pragma once

// One command as the table hands it to its handler: the layer's state, the
// console and the output, the command word and the rest of the line as typed,
// and that rest cut into words and switches.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dos/line_parser.hpp"
#include "dos/messages.hpp"
#include "dos/output.hpp"
#include "dos/text.hpp"

namespace vk {
class Console;
class DosHost;
}  // namespace vk

namespace vk::dos {

class Shell;
struct Session;

struct Invocation {
  Shell& shell;
  Session& session;
  DosHost& host;
  Console& console;
  Output& out;
  std::string name;  // the command word as typed ("Cd", "dir")
  std::string tail;  // the rest of the line as typed, after the word
  Arguments args;

  const Switch* FindSwitch(std::string_view switch_name) const;
  bool HasSwitch(std::string_view switch_name) const { return FindSwitch(switch_name) != nullptr; }
  // Shows "Invalid switch - /X" (in upper case, as DOS shows it whatever
  // was typed) for the first switch not named in `allowed`
  // and returns false; true when all are known. "O*" allows every switch
  // whose name begins with O (DIR's /ON and /O:N alike).
  bool OnlySwitches(std::initializer_list<std::string_view> allowed);
  // True when the tail holds between `fewest` and `most` words; otherwise
  // shows "Required parameter missing" or "Too many parameters".
  bool WordCount(std::size_t fewest, std::size_t most);
  // Word `index` of the tail (quotes removed); empty when there are fewer.
  std::string WordAt(std::size_t index) const {
    return index < args.words.size() ? args.words[index].text : std::string();
  }
  // Shows the volume lines of drive `letter` (its label, and its serial
  // number when the host knows one), as VOL and DIR begin.
  void SayVolume(char letter);
  // Shows `question` and waits for a key among `letters` (upper case), in
  // any case; the letter is shown after the question and the line ended.
  // Other keys are passed over; Ctrl-C stops the command.
  char AskLetter(std::string_view question, std::string_view letters);
  // Shows one message line.
  void Say(Msg id, std::initializer_list<std::string_view> fields = {});
};

}  // namespace vk::dos
