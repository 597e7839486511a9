#pragma once

// What several DOS utilities share: their messages, the questions they ask,
// volume serials, walks that keep out of links, and copying a file's bytes.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "dos/dos_host.hpp"
#include "dos/invocation.hpp"
#include "dos/utility_messages.hpp"

namespace vk::dos {

// Shows one message line of the utilities' table.
void Say(Invocation& invocation, UtilMsg id, std::initializer_list<std::string_view> fields = {});

// Asks `question` and waits for one of `letters` (upper case), shown after
// it; other keys are ignored, Ctrl-C stops the command.
char AskLetter(Invocation& invocation, std::string_view question, std::string_view letters);

// 0x1A2B3C4D as "1A2B-3C4D".
std::string SerialText(std::uint32_t serial);

// Whether `path` itself is a symbolic link: walks list a link but never
// enter it, so a loop of links cannot trap them.
bool IsLink(const std::filesystem::path& path);

// "C:\DOS" and a name as "C:\DOS\NAME"; the root gives "C:\NAME".
std::string JoinDos(std::string_view directory, std::string_view name);

enum class CopyResult { kDone, kReadFailed, kWriteFailed };

// Copies the bytes of `from` into `to`, checking for Ctrl-C between pieces
// (Interrupted is thrown then).
CopyResult CopyBytes(Invocation& invocation, HostFile& from, HostFile& to);

}  // namespace vk::dos
