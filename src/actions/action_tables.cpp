#include "actions/action_tables.hpp"

#include <array>

namespace vk {

CommandAction Listing(int code, const char* command, const char* pause_text) {
  using namespace steps;
  return {code, {Clear(), Run({command}), KeyPause(pause_text)}};
}

std::span<const ActionTable* const> ActionTables() {
  static const std::array<const ActionTable*, 7> tables = {
      &SystemActions(), &FileActions(),        &DiskActions(),    &UtilityActions(),
      &FormatActions(), &VersionPortActions(), &ArchiveActions(),
  };
  return tables;
}

}  // namespace vk
