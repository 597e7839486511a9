// What the goldens of info_goldens_test.cpp (every screen on every shipped
// profile) do not show: machines changed from a profile or made for a case,
// the calls a screen makes, and what a screen leaves behind.

#include <gtest/gtest.h>

#include "console/cp437.hpp"
#include "fake_machine.hpp"
#include "screen_harness.hpp"
#include "sysinfo/info_screen.hpp"
#include "sysinfo/screens.hpp"

namespace vk::test {
namespace {

// A value expected at row, column: its text followed by a blank, in a colour.
struct Value {
  int row, column;
  std::string text;
  int colour = kValueColour;
};

void ExpectValues(const Screen& s, const std::vector<Value>& values, const std::string& where) {
  for (const Value& v : values) {
    const int length = static_cast<int>(Utf8ToCp437(v.text).size());
    EXPECT_EQ(Cells(s, v.row, v.column, length + 1), v.text + " ")
        << where << " row " << v.row << " column " << v.column;
    if (length > 0) {
      EXPECT_EQ(ForegroundAt(s, v.row, v.column), v.colour) << where << " row " << v.row;
      EXPECT_EQ(BackgroundAt(s, v.row, v.column), kPageBackground) << where << " row " << v.row;
    }
  }
}

// Nothing printed over the label row from `column` for `length` cells.
void ExpectEmpty(const Screen& s, int row, int column, int length) {
  EXPECT_EQ(Cells(s, row, column, length), std::string(static_cast<std::size_t>(length), ' '))
      << "row " << row << " column " << column;
}

// --- Hardware ---

TEST(HardwareScreenTest, OnlyTheMicroChannelBit) {
  PcModel model = Profile("ps2-model30.json");
  model.config->feature1 = 0x02;
  ProfileMachine m(model);
  ScreenHarness h;
  const Screen& s = h.RunOnce(HardwareScreen, m);
  for (int row = 10; row <= 15; ++row) ExpectValues(s, {{row, 75, "no", kAnswerColour}}, "bit 1");
  ExpectValues(s, {{16, 75, "yes", kAnswerColour}}, "bit 1");
}

// --- Memory ---

TEST(MemoryScreenTest, WithoutVdsTheManagerIsUnknownAndVcpiIsNotAsked) {
  PcModel model = Profile("deskpro-386-qemm.json");
  model.vds.reset();
  ProfileMachine m(model);
  ScreenHarness h;
  const Screen& s = h.RunOnce(MemoryScreen, m);
  ExpectValues(
      s, {{21, 35, "Unknown or 386 Memory Manager not installed!"}, {17, 68, "no", kAnswerColour}},
      "no vds");
  ExpectEmpty(s, 18, 68, 10);
}

// --- Video ---

TEST(VideoScreenTest, VesaIsAskedOnlyOnAVga) {
  FakeMachine m;
  m.On(0x10, 0x1A00, [](Regs& r, CallBuffers) {
    r.SetAL(0x1A);
    r.bx = 0x0B;  // MCGA
  });
  m.On(0x10, 0x4F00, [](Regs& r, CallBuffers) { r.ax = 0x004F; });
  ScreenHarness h;
  ExpectValues(h.RunOnce(VideoScreen, m), {{14, 42, "no", kAnswerColour}}, "mcga");
}

// --- DOS ---

TEST(DosScreenTest, Notes) {
  struct Case {
    const char* name;
    Version version;
    std::uint8_t oem;
    std::optional<std::uint16_t> drdos;
    std::optional<Version> four_dos;
    std::string notes;
    std::string loaded;
  };
  const Case cases[] = {
      {"IBM 6.00", {6, 0}, 0x00, {}, {}, "(IBM DOS 6.1)", "High"},
      {"4DOS", {6, 22}, 0xFF, {}, Version{5, 52}, "(4DOS 5.52)", "High"},
      {"IBM and 4DOS", {6, 0}, 0x00, {}, Version{4, 2}, "(IBM DOS 6.1)(4DOS 4.02)", "High"},
      {"DR-DOS 5.0", {3, 31}, 0x00, 0x1065, {}, "(DR-DOS 5.0)", "Low"},
      {"Novell DOS", {6, 0}, 0x00, 0x1072, {}, "(IBM DOS 6.1)(Novell DOS 7.0)", "High"},
  };
  for (const Case& c : cases) {
    PcModel model = Profile("486-windows-netware.json");
    model.dos = c.version;
    model.oem = c.oem;
    model.drdos = c.drdos;
    model.four_dos = c.four_dos;
    model.dos_high = true;
    ProfileMachine m(model);
    ScreenHarness h;
    const Screen& s = h.RunOnce(DosScreen, m);
    // Long notes run on over the labels of the right column.
    EXPECT_EQ(Cells(s, 8, 26, static_cast<int>(c.notes.size())), c.notes) << c.name;
    ExpectValues(s, {{10, 21, c.loaded, kAnswerColour}}, c.name);
  }
}

// --- Mouse ---

TEST(MouseScreenTest, DriverAnswers) {
  struct Case {
    const char* name;
    std::optional<PcModel::Mouse> mouse;
    std::vector<Value> values;
  };
  const Case cases[] = {
      {"serial",
       PcModel::Mouse{2, 2, 4, {7, 5}},
       {{10, 45, "yes", kAnswerColour},
        {11, 45, "Serial Mouse"},
        {12, 45, "7.05"},
        {13, 44, " 2"},
        {14, 44, " 4"}}},
      {"ps2", PcModel::Mouse{2, 4, 0, {8, 20}}, {{11, 45, "PS/2 Mouse"}, {14, 45, "PS/2 Port"}}},
      {"minus one", PcModel::Mouse{0xFFFF, 1, 5, {6, 0}}, {{11, 45, "Bus Mouse"}, {13, 44, "-1"}}},
      {"unknown type", PcModel::Mouse{3, 9, 3, {6, 0}}, {{11, 45, ""}, {14, 44, " 3"}}},
      {"none", std::nullopt, {{10, 45, "no", kAnswerColour}}},
  };
  for (const Case& c : cases) {
    PcModel model;
    model.mouse = c.mouse;
    ProfileMachine m(model);
    ScreenHarness h;
    const Screen& s = h.RunOnce(MouseScreen, m);
    ExpectValues(s, c.values, c.name);
    if (!c.mouse) {
      for (int row = 11; row <= 14; ++row) ExpectEmpty(s, row, 44, 20);
    }
  }
}

TEST(MouseScreenTest, EachVisitResetsTheDriver) {
  FakeMachine m;
  m.On(0x21, 0x3533, [](Regs& r, CallBuffers) { r.es = 0xC800; });
  int resets = 0;
  m.On(0x33, 0x0000, [&](Regs& r, CallBuffers) {
    ++resets;
    r.ax = 0xFFFF;
    r.bx = 2;
  });
  ScreenHarness first;
  first.Run(MouseScreen, m);
  ScreenHarness second;
  second.Run(MouseScreen, m);
  EXPECT_EQ(resets, 2);
}

// --- Shells ---

TEST(ShellsScreenTest, WindowsVersionsAndModes) {
  struct Case {
    const char* name;
    std::optional<PcModel::Windows> windows;
    std::vector<Value> values;
  };
  const Case cases[] = {
      {"3.1 enhanced",
       PcModel::Windows{{3, 10}, true},
       {{8, 25, "yes", kAnswerColour}, {9, 25, "3.10"}, {10, 25, "Enhanced"}}},
      {"3.0 standard",
       PcModel::Windows{{3, 0}, false},
       {{8, 25, "yes", kAnswerColour}, {9, 25, "3.00"}, {10, 25, "Standard"}}},
      {"3.0 enhanced",
       PcModel::Windows{{3, 0}, true},
       {{8, 25, "yes", kAnswerColour}, {9, 25, "3.00"}, {10, 25, "Enhanced"}}},
      {"Windows/386",
       PcModel::Windows{{2, 11}, true},
       {{8, 25, "yes", kAnswerColour}, {9, 25, "2.00"}, {10, 25, "Enhanced"}}},
      {"none", std::nullopt, {{8, 25, "no", kAnswerColour}}},
  };
  for (const Case& c : cases) {
    PcModel model;
    model.windows = c.windows;
    ProfileMachine m(model);
    ScreenHarness h;
    ExpectValues(h.RunOnce(ShellsScreen, m), c.values, c.name);
  }
}

// --- Drives ---

TEST(DrivesScreenTest, AFigureWiderThanItsFieldGrowsToTheLeft) {
  PcModel model;
  model.floppies = {};
  model.last_drive = 3;
  model.drives = {
      {'C', PcModel::DriveKind::kFixed, std::nullopt, PcModel::Space{64, 0, 32768, 65535}}};
  ProfileMachine m(model);
  ScreenHarness h;
  const Screen& s = h.RunOnce(DrivesScreen, m);
  EXPECT_EQ(Cells(s, 9, 56, 7), "     0M");
  EXPECT_EQ(Cells(s, 9, 70, 8), "134,216M");  // 137,436,856,320 bytes
}

TEST(DrivesScreenTest, FixedDiskOnTheLastRowWritesItsGeometryBelow) {
  PcModel model;
  model.floppies = {4, 4};
  model.last_drive = 26;
  for (char letter = 'C'; letter <= 'L'; ++letter) {
    model.drives.push_back({letter, PcModel::DriveKind::kRemote, std::nullopt, std::nullopt});
  }
  model.drives.push_back(
      {'M', PcModel::DriveKind::kFixed, PcModel::Geometry{1024, 16, 63}, std::nullopt});
  model.drives.push_back({'N', PcModel::DriveKind::kRemote, std::nullopt, std::nullopt});
  ProfileMachine m(model);
  ScreenHarness h;
  const auto& shown = h.Run(DrivesScreen, m, 2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(Cells(shown[0], 21, 5, 2), "M:");
  EXPECT_EQ(Cells(shown[0], 22, 14, 39), " 16 Heads, 1024 Cylinders, 63 Sec/Track");
  EXPECT_EQ(Cells(shown[1], 9, 5, 2), "N:");
}

TEST(DrivesScreenTest, AllLettersInUseContinueUpToZ) {
  PcModel model;
  model.last_drive = 26;
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    model.drives.push_back(
        {letter, PcModel::DriveKind::kRemote, std::nullopt, PcModel::Space{8, 100, 512, 1000}});
  }
  ProfileMachine m(model);
  ScreenHarness h;
  const auto& shown = h.Run(DrivesScreen, m, 2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(Cells(shown[0], 9, 5, 2), "C:");
  EXPECT_EQ(Cells(shown[0], 21, 5, 2), "O:");
  EXPECT_EQ(Cells(shown[1], 9, 5, 2), "P:");
  EXPECT_EQ(Cells(shown[1], 19, 5, 2), "Z:");
  EXPECT_EQ(Cells(shown[1], 19, 71, 7), "     4M");
  EXPECT_TRUE(h.script.Empty());
}

// --- Network ---

TEST(NetworkScreenTest, LeavingClearsTheScreenWhiteOnBlack) {
  ProfileMachine m(Profile("486-windows-netware.json"));
  ScreenHarness h;
  h.Run(NetworkScreen, m);
  const Screen& after = h.console.GetScreen();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(after, row), std::string(80, ' '));
  EXPECT_EQ(after.At(12, 40).attr, 0x07);
}

TEST(NetworkScreenTest, WithoutAShellOnlyTheThreeAnswers) {
  PcModel model;
  model.resident = {"IPX"};
  ProfileMachine m(model);
  ScreenHarness h;
  const Screen& s = h.RunOnce(NetworkScreen, m);
  ExpectValues(
      s,
      {{8, 25, "yes", kAnswerColour}, {10, 25, "no", kAnswerColour}, {12, 25, "no", kAnswerColour}},
      "ipx only");
  for (int row = 13; row <= 19; ++row) ExpectEmpty(s, row, 25, 20);
  ExpectEmpty(s, 8, 74, 5);
}

TEST(NetworkScreenTest, LoginOfTheYear2000AndAShortServerName) {
  PcModel model = Profile("486-windows-netware.json");
  model.login = PcModel::Login{2000, 1, 5, 9, 7, 3, 3};
  model.server->name = "FS1";
  ProfileMachine m(model);
  ScreenHarness h;
  const Screen& s = h.RunOnce(NetworkScreen, m);
  ExpectValues(s, {{19, 25, "01-05-00 at 09:07:03"}, {16, 25, "FS1"}}, "2000");
}

TEST(NetworkScreenTest, UnreadableServerShowsZeroFigures) {
  PcModel model = Profile("486-windows-netware.json");
  model.server.reset();
  model.login.reset();
  ProfileMachine m(model);
  ScreenHarness h;
  const Screen& s = h.RunOnce(NetworkScreen, m);
  ExpectValues(s, {{17, 25, "0.00"}, {8, 74, " 0"}, {11, 74, " 0"}}, "no server");
  ExpectEmpty(s, 19, 25, 20);
}

TEST(MachineBytesTest, ControlBytesOfAServerNameShowAsBlanks) {
  PcModel model = Profile("486-windows-netware.json");
  model.server->name = std::string("FS\x0C\x0D\x07X", 6);
  ProfileMachine m(model);
  ScreenHarness h;
  const Screen& s = h.RunOnce(NetworkScreen, m);
  EXPECT_EQ(Cells(s, 16, 25, 9), "FS   X   ");
  EXPECT_EQ(RowText(s, 2),
            "║                         Velkarion System Information                         ║");
  EXPECT_EQ(h.display.bells, 0);
}

}  // namespace
}  // namespace vk::test
