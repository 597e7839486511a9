#include "dos/dos_layer.hpp"

#include <cstdlib>
#include <filesystem>

#include "dos/shell.hpp"

namespace vk {

namespace {

std::filesystem::path WorkingDirectory() {
  std::error_code error;
  return std::filesystem::current_path(error);
}

const char* HostSearchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr ? path : "";
}

}  // namespace

DosCommandLayer::DosCommandLayer(DosHost& host)
    : host_(host), session_(host.Drives(), WorkingDirectory(), HostSearchPath()) {}

void DosCommandLayer::Run(const std::string& line, Console& console) {
  dos::Shell shell(session_, host_, console);
  if (line.empty()) {
    shell.Interactive();
  } else {
    shell.Execute(line);
  }
}

}  // namespace vk
