// Commands this host does not carry out: each answers with one line.

#include "dos/commands.hpp"
#include "dos/invocation.hpp"

namespace vk::dos {

void RunNotProvided(Invocation& invocation) {
  invocation.Say(Msg::kNotProvided, {Upper(invocation.name)});
}

}  // namespace vk::dos
