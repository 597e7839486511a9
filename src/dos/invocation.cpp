#include "dos/invocation.hpp"

#include "console/draw.hpp"
#include "dos/dos_host.hpp"
#include "dos/text_format.hpp"

namespace vk::dos {

const Switch* Invocation::FindSwitch(std::string_view switch_name) const {
  for (const Switch& item : args.switches) {
    if (item.name == switch_name) return &item;
  }
  return nullptr;
}

bool Invocation::OnlySwitches(std::initializer_list<std::string_view> allowed) {
  for (const Switch& item : args.switches) {
    bool known = false;
    for (std::string_view known_name : allowed) {
      if (known_name.ends_with('*')
              ? item.name.starts_with(known_name.substr(0, known_name.size() - 1))
              : item.name == known_name)
        known = true;
    }
    if (!known) {
      Say(Msg::kInvalidSwitch, {Upper(item.text)});
      return false;
    }
  }
  return true;
}

bool Invocation::WordCount(std::size_t fewest, std::size_t most) {
  if (args.words.size() < fewest) {
    Say(Msg::kRequiredParameterMissing);
    return false;
  }
  if (args.words.size() > most) {
    Say(Msg::kTooManyParameters);
    return false;
  }
  return true;
}

void Invocation::SayVolume(char letter) {
  const VolumeId volume = host.Volume(letter);
  const std::string drive(1, letter);
  if (volume.label.empty()) {
    Say(Msg::kVolumeNoLabel, {drive});
  } else {
    Say(Msg::kVolumeLabel, {drive, volume.label});
  }
  if (volume.serial) Say(Msg::kVolumeSerial, {SerialText(*volume.serial)});
}

char Invocation::AskLetter(std::string_view question, std::string_view letters) {
  out.Text(question);
  while (true) {
    const std::string key = out.WaitKey();
    const char letter = draw::UpperAscii(key[0]);
    if (key.size() == 1 && letters.find(letter) != std::string_view::npos) {
      out.Line(std::string(1, letter));
      return letter;
    }
  }
}

void Invocation::Say(Msg id, std::initializer_list<std::string_view> fields) {
  out.Line(Message(id, fields));
}

}  // namespace vk::dos
