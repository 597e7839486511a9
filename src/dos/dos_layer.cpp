#include "dos/dos_layer.hpp"

#include <filesystem>
#include <stdexcept>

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

DosCommandLayer::~DosCommandLayer() = default;

void DosCommandLayer::Run(const std::string& line, Console& console) {
  if (!shell_) shell_ = std::make_unique<dos::Shell>(session_, host_, console);
  if (&shell_->GetConsole() != &console)
    throw std::logic_error("the DOS layer runs on the console of its first line");
  try {
    if (line.empty()) {
      shell_->Interactive();
    } else {
      shell_->Execute(line);
    }
  } catch (...) {
    // A failure the shell does not answer itself may leave a batch file half
    // run in it: the next line gets a new shell.
    shell_.reset();
    throw;
  }
}

}  // namespace vk
