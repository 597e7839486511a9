// Commands this host does not carry out: each answers with one line.

#include "dos/commands.hpp"
#include "dos/invocation.hpp"

namespace vk::dos {

void RunNotProvided(Invocation& invocation) {
  invocation.Say(Msg::kNotProvided, {Upper(invocation.name)});
}

void RunConfigStatement(Invocation& invocation) {
  invocation.Say(Msg::kBadCommand);
}

}  // namespace vk::dos
