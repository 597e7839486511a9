#include "dos/utility_kit.hpp"

namespace vk::dos {

void Say(Invocation& invocation, UtilMsg id, std::initializer_list<std::string_view> fields) {
  invocation.out.Line(UtilMessage(id, fields));
}

std::string JoinDos(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (!joined.empty() && joined.back() != '\\' && joined.back() != ':') joined += '\\';
  joined += name;
  return joined;
}

}  // namespace vk::dos
