#include "dos/dos_layer.hpp"

#include <filesystem>

#include "dos/dos_attributes.hpp"
#include "dos/shell.hpp"

namespace vk {

namespace {

std::filesystem::path WorkingDirectory() {
  std::error_code error;
  return std::filesystem::current_path(error);
}

}  // namespace

DosCommandLayer::DosCommandLayer(DosHost& host)
    : host_(host),
      session_(host.Drives(), WorkingDirectory(), host.EnvironmentValue("PATH")),
      stored_attributes_(host.Utilities()) {
  session_.drives.SetKeptAttributes(&stored_attributes_);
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
