#include "dos/session.hpp"

namespace vk::dos {

namespace {

std::string DosSearchPath(const Drives& drives, std::string_view host_path) {
  std::string dos_path;
  while (!host_path.empty()) {
    const std::size_t colon = host_path.find(':');
    const std::string_view entry = host_path.substr(0, colon);
    host_path.remove_prefix(colon == std::string_view::npos ? host_path.size() : colon + 1);
    if (entry.empty() || entry.front() != '/') continue;  // relative entries are not searched
    if (const auto form = drives.DosFormOfHost(std::filesystem::path(entry))) {
      if (!dos_path.empty()) dos_path += ';';
      dos_path += *form;
    }
  }
  return dos_path;
}

}  // namespace

Session::Session(const std::vector<DosDrive>& host_drives,
                 const std::filesystem::path& working_directory, std::string_view host_search_path)
    : drives(host_drives, working_directory) {
  environment.Set("COMSPEC", "C:\\COMMAND.COM");
  environment.Set("PROMPT", "$P$G");
  environment.Set("PATH", DosSearchPath(drives, host_search_path));
}

void Session::Remember(const std::string& line) {
  if (line.empty() || (!history.empty() && history.back() == line)) return;
  if (history.size() == kHistoryLines) history.erase(history.begin());
  history.push_back(line);
}

}  // namespace vk::dos
