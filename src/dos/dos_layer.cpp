#include "dos/dos_layer.hpp"

#include <filesystem>

#include "dos/shell.hpp"

namespace vk {

namespace {

std::filesystem::path WorkingDirectory() {
  std::error_code error;
  return std::filesystem::current_path(error);
}

}  // namespace

DosCommandLayer::DosCommandLayer(DosHost& host)
    : host_(host), session_(host.Drives(), WorkingDirectory(), host.EnvironmentValue("PATH")) {
  session_.drives.SetHost(host.Utilities());
}

DosCommandLayer::DosCommandLayer(DosHost& host, Machine& machine) : DosCommandLayer(host) {
  session_.machine = &machine;
}

void DosCommandLayer::Run(const std::string& line, Console& console) {
  dos::Shell shell(session_, host_, console);
  if (line.empty()) {
    shell.Interactive();
  } else {
    shell.Execute(line);
  }
}

}  // namespace vk
