#include "dos/invocation.hpp"

#include <cstdio>

#include "dos/dos_host.hpp"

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
      Say(Msg::kInvalidSwitch, {item.text});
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
  if (volume.serial) {
    char serial[16];
    std::snprintf(serial, sizeof serial, "%04X-%04X", static_cast<unsigned>(*volume.serial >> 16),
                  static_cast<unsigned>(*volume.serial & 0xFFFF));
    Say(Msg::kVolumeSerial, {serial});
  }
}

void Invocation::Say(Msg id, std::initializer_list<std::string_view> fields) {
  out.Line(Message(id, fields));
}

}  // namespace vk::dos
