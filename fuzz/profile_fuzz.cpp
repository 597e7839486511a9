// The profile reader on any text: a profile is read or refused with a
// ProfileError (no other error gets out), its name is read as the listing
// reads it, and the eight information screens of the PC it describes draw
// within their 80 columns and end, whatever the values.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/system_report.hpp"
#include "fuzz_support.hpp"
#include "machine/profile_machine.hpp"

namespace {

using vk::fuzz::Check;

std::size_t CodePoints(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

bool Refused(std::string_view text) {
  try {
    vk::ProfileName(text);
  } catch (const vk::ProfileError&) {
    return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vk::PcModel model;
  try {
    model = vk::ParseProfile(text);
  } catch (const vk::ProfileError&) {
    Check(Refused(text));
    return 0;
  }
  vk::ProfileName(text);
  vk::ProfileMachine machine(model);
  const std::string report = vk::SystemReport(machine);
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    if (end == std::string::npos) end = report.size();
    Check(CodePoints(std::string_view(report).substr(start, end - start)) <= 80);
    start = end + 1;
  }
  return 0;
}
