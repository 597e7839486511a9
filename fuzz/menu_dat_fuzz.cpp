// The Menu.dat reader on any bytes: what it reads is written back the same
// way and read again to the same settings, and the menu paints with them
// (every colour and position in range), ending on Esc.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/catalogue.hpp"
#include "app/menu_engine.hpp"
#include "app/settings.hpp"
#include "console/console.hpp"
#include "fuzz_support.hpp"

namespace {

using vk::fuzz::Check;

void PaintMenu(const vk::MenuSettings& settings) {
  static const vk::MenuCatalogue catalogue = vk::FillCatalogue();
  vk::fuzz::Clock clock;
  vk::fuzz::ScriptKeys keys("\x1b");
  vk::fuzz::NullDisplay display;
  vk::Console console(keys, display, clock);
  const auto tone = [](double, double) {};
  Check(!vk::RunMenu(console, tone, catalogue, settings, vk::kTopLineMessage).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<vk::MenuSettings> read = vk::ParseSettings(bytes);
  if (!read) return 0;
  // The file keeps seven significant digits: one pass settles a value, and
  // then writing and reading change nothing.
  const std::string line = vk::SettingsLine(*read);
  const std::optional<vk::MenuSettings> again = vk::ParseSettings(line);
  Check(again.has_value());
  Check(again->BackGroundChar == read->BackGroundChar);
  Check(vk::SettingsLine(*again) == line);
  Check(vk::ParseSettings(vk::SettingsLine(*again)) == again);
  PaintMenu(*read);
  return 0;
}
