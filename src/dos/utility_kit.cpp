#include "dos/utility_kit.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

void Say(Invocation& invocation, UtilMsg id, std::initializer_list<std::string_view> fields) {
  invocation.out.Line(UtilMessage(id, fields));
}

bool IsLink(const fs::path& path) {
  std::error_code error;
  return fs::is_symlink(fs::symlink_status(path, error));
}

std::string JoinDos(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (!joined.empty() && joined.back() != '\\' && joined.back() != ':') joined += '\\';
  joined += name;
  return joined;
}

}  // namespace vk::dos
