#pragma once

// What several DOS utilities share: their messages and DOS paths.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dos/dos_host.hpp"
#include "dos/invocation.hpp"
#include "dos/text_format.hpp"
#include "dos/utility_messages.hpp"

namespace vk::dos {

// Shows one message line of the utilities' table.
void Say(Invocation& invocation, UtilMsg id, std::initializer_list<std::string_view> fields = {});

// "C:\DOS" and a name as "C:\DOS\NAME"; the root gives "C:\NAME".
std::string JoinDos(std::string_view directory, std::string_view name);

}  // namespace vk::dos
