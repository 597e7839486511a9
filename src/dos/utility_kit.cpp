#include "dos/utility_kit.hpp"

#include <cctype>
#include <cstdio>
#include <vector>

#include "dos/dos_host.hpp"

namespace vk::dos {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kCopyChunk = std::size_t{64} * 1024;
}

void Say(Invocation& invocation, UtilMsg id, std::initializer_list<std::string_view> fields) {
  invocation.out.Line(UtilMessage(id, fields));
}

char AskLetter(Invocation& invocation, std::string_view question, std::string_view letters) {
  invocation.out.Text(question);
  while (true) {
    const std::string key = invocation.out.WaitKey();
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    if (key.size() == 1 && letters.find(letter) != std::string_view::npos) {
      invocation.out.Line(std::string(1, letter));
      return letter;
    }
  }
}

std::string SerialText(std::uint32_t serial) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X-%04X", static_cast<unsigned>(serial >> 16),
                static_cast<unsigned>(serial & 0xFFFF));
  return text;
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

CopyResult CopyBytes(Invocation& invocation, HostFile& from, HostFile& to) {
  std::vector<char> buffer(kCopyChunk);
  while (true) {
    invocation.out.CheckBreak();
    const std::ptrdiff_t got = from.Read(buffer);
    if (got < 0) return CopyResult::kReadFailed;
    if (got == 0) return CopyResult::kDone;
    if (!to.Write(std::span<const char>(buffer.data(), static_cast<std::size_t>(got))))
      return CopyResult::kWriteFailed;
  }
}

}  // namespace vk::dos
