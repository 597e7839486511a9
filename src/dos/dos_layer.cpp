#include "dos/dos_layer.hpp"

#include <filesystem>
#include <stdexcept>

#include "console/console.hpp"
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
  showed_output_ = false;
  try {
    if (line.empty()) {
      shell_->Interactive();
    } else {
      // A copy: the screen as it stood, to tell whether the line changed it.
      // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
      const Screen before = console.GetScreen();
      shell_->Execute(line);
      const Screen& after = console.GetScreen();
      showed_output_ =
          after.cells != before.cells || after.mode != before.mode || after.width != before.width;
    }
  } catch (...) {
    // A failure the shell does not answer itself may leave a batch file half
    // run in it: the next line gets a new shell.
    shell_.reset();
    throw;
  }
}

}  // namespace vk
