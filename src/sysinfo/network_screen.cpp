// The network screen: IPX, NetBIOS and the NetWare shell with its file server
// and login time.
#include <array>

#include "console/console.hpp"
#include "console/draw.hpp"
#include "sysinfo/info_screen.hpp"
#include "sysinfo/probes/system_probes.hpp"
#include "sysinfo/screens.hpp"
#include "sysinfo/tables.hpp"

namespace vk {

namespace {

constexpr std::array<BodyRow, 10> kBody{{
    {8, "║  IPX Installed      :                 Number of Connections Supported :      ║"},
    {9, "║                                       Number of Connections in Use    :      ║"},
    {10, "║  Netbios Installed  :                 Peak Connections Used           :      ║"},
    {11, "║                                       Maximum Connected Volumes       :      ║"},
    {12, "║  Shell Installed    :                                                        ║"},
    {13, "║  Shell Version      :                                                        ║"},
    {14, "║  Shell Located in   :                                                        ║"},
    {16, "║  Server Name        :                                                        ║"},
    {17, "║  Netware Version    :                                                        ║"},
    {19, "║  Login Date & Time  :                                                        ║"},
}};

constexpr InfoLayout kLayout{InfoTitle::kCommon, InfoTab::kNetwork, kBody};
constexpr int kLeft = 25;
constexpr int kFigures = 74;

void ShowServer(Console& console, SystemProbes& probes) {
  NetwareServer server;
  const std::string name = probes.NetwareServerInfo(server);
  PutBytes(console, 16, kLeft, name);  // zero bytes of a short name show as blanks
  PutText(console, 17, kLeft, FormatVersion(server.version, server.subversion));
  PutNumber(console, 8, kFigures, server.connections_supported);
  PutNumber(console, 9, kFigures, server.connections_in_use);
  PutNumber(console, 10, kFigures, server.peak_connections);
  PutNumber(console, 11, kFigures, server.max_volumes);
}

void ShowLogin(Console& console, SystemProbes& probes) {
  NetwareLogin login;
  if (probes.NetwareLoginTime(login) != 0) return;
  PutText(console, 19, kLeft,
          draw::TwoDigits(login.month) + "-" + draw::TwoDigits(login.day) + "-" +
              draw::TwoDigits(login.year) + " at " + draw::TwoDigits(login.hour) + ":" +
              draw::TwoDigits(login.minute) + ":" + draw::TwoDigits(login.second));
}

}  // namespace

void NetworkScreen(Console& console, Machine& machine) {
  SystemProbes probes(machine);
  DrawInfoFrame(console, kLayout);

  SetPageColour(console, kAnswerColour);
  PutText(console, 8, kLeft, YesNo(probes.InstallCheck(InstallRow::kIpx) == 1));
  PutText(console, 10, kLeft, YesNo(probes.InstallCheck(InstallRow::kNetBios) == 1));
  int major = 0, minor = 0, revision = 0, memory_type = 0;
  if (probes.NetwareShell(major, minor, revision, memory_type) == 1) {
    PutText(console, 12, kLeft, "yes");
    SetPageColour(console, kValueColour);
    PutText(console, 13, kLeft,
            Trimmed(major) + "." + draw::TwoDigits(minor) + "." + draw::TwoDigits(revision));
    PutText(console, 14, kLeft, ShellMemoryText(memory_type));
    ShowServer(console, probes);
    ShowLogin(console, probes);
  } else {
    PutText(console, 12, kLeft, "no");
  }
  WaitInfoKey(console);
  console.SetColours(7, 0);
  console.ClearScreen();
}

}  // namespace vk
