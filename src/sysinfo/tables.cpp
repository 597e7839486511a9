#include "sysinfo/tables.hpp"

#include <array>
#include <initializer_list>
#include <span>

namespace vk {

namespace {

struct Named {
  int code;
  const char* text;
};

std::string Lookup(std::span<const Named> table, int code) {
  for (const Named& entry : table) {
    if (entry.code == code) return entry.text;
  }
  return {};
}

// Searched from the top; an empty submodel list takes every submodel that no
// earlier row of the same model byte took.
struct ModelRow {
  int model;
  std::initializer_list<int> submodels;
  const char* text;
};

const ModelRow kModels[] = {
    {0xFF, {0x46}, "Olivetti"},
    {0xFF, {}, "IBM PC or compatible"},
    {0xFE, {0x43}, "Olivetti"},
    {0xFE, {}, "IBM PC/XT or compatible"},
    {0xFD, {}, "IBM PCjr"},
    {0xFC, {0x02}, "IBM XT-286"},
    {0xFC, {0x04, 0x05, 0x09}, "PS/2"},
    {0xFC, {0x06}, "IBM 7552"},
    {0xFC, {0x08, 0x31, 0x33}, "Epson"},
    {0xFC, {0x0B}, "PS/1"},
    {0xFC, {0x20}, "Compaq"},
    {0xFC, {0x42, 0x45, 0x48, 0x4F, 0x50, 0x51, 0x52}, "Olivetti"},
    {0xFC, {0x94}, "Zenith 386"},
    {0xFC, {}, "IBM AT or compatible"},
    {0xFB, {0x4C}, "Olivetti"},
    {0xFB, {}, "IBM PC/XT or compatible"},
    {0xFA, {0x4E}, "Olivetti"},
    {0xFA, {}, "PS/2"},
    {0xF9, {}, "PC Convertible"},
    {0xF8, {0x0E, 0x0F, 0x30}, "PS/1"},
    {0xF8, {0x1F, 0x49, 0x4A, 0x4B}, "PS/ValuePoint"},
    {0xF8, {0x5E}, "IBM ThinkPad"},
    {0xF8, {0x61, 0x62}, "Olivetti"},
    {0xF8, {}, "PS/2"},
    {0xE1, {}, "PS/2"},
    {0x9A, {}, "Compaq XT"},
    {0x30, {}, "Sperry PC"},
    {0x2D, {}, "Compaq Deskpro"},
};

constexpr std::array<Named, 6> kProcessors{
    {{1, "NEC V20"}, {2, "8088"}, {3, "80186"}, {4, "80286"}, {5, "80386"}, {6, "80486"}}};

constexpr std::array<Named, 8> kMemoryManagers{{
    {1, "Quadtel QMAPS or Hewlett-Packard HPMM.SYS"},
    {2, "Microsoft EMM386.EXE"},
    {3, "Microsoft Windows 3.x WIN386.EXE"},
    {4, "DR-DOS 6.0 EMM386.SYS"},
    {5, "Qualitas 386MAX"},
    {6, "V Communication's Memory Commander"},
    {7, "Quarterdeck QEMM-386"},
    {8, "Helix Netroom RM386"},
}};

constexpr std::array<Named, 6> kAdapters{{
    {1, "MDA - Monochrome Display Adapter"},
    {2, "HGA - Hercules Graphics Adapter"},
    {3, "CGA - Color Graphics Adapter"},
    {4, "EGA - Enhanced Graphics Adapter"},
    {5, "MCGA - Multi-Color Graphics Array"},
    {6, "VGA - Video Graphics Array"},
}};

constexpr std::array<Named, 9> kDrDosNotes{{
    {0x01, "(Muliti-User DR-DOS)"},
    {0x60, "(DOS Plus)"},
    {0x63, "(DR-DOS 3.41)"},
    {0x64, "(DR-DOS 3.42)"},
    {0x65, "(DR-DOS 5.0)"},
    {0x67, "(DR-DOS 6.0)"},
    {0x70, "(PalmDOS)"},
    {0x71, "(DR-DOS 6.0)"},
    {0x72, "(Novell DOS 7.0)"},
}};

constexpr std::array<Named, 11> kOemNames{{
    {0x00, "(PC-DOS)"},
    {0x01, "(Compaq DOS)"},
    {0x04, "(AT&T DOS)"},
    {0x05, "(Zenith DOS)"},
    {0x06, "(Hewlett-Packard DOS)"},
    {0x0D, "(Packard-Bell DOS)"},
    {0x16, "(DEC DOS)"},
    {0x23, "(Olivetti DOS)"},
    {0x29, "(Toshiba DOS)"},
    {0x4D, "(Hewlett-Packard DOS)"},
    {0xFF, "(MS-DOS)"},
}};

constexpr std::array<Named, 5> kMouseTypes{{
    {1, "Bus Mouse"},
    {2, "Serial Mouse"},
    {3, "Inport Mouse"},
    {4, "PS/2 Mouse"},
    {5, "Hewlett-Packard Mouse"},
}};

constexpr std::array<Named, 5> kFloppyTypes{{
    {1, "Floppy Drive, 5¼ 360K DD"},
    {2, "Floppy Drive, 5¼ 1.2M HD"},
    {3, "Floppy Drive, 3½ 720K DD"},
    {4, "Floppy Drive, 3½ 1.44M HD"},
    {5, "Floppy Drive, 3½ 2.88M ED"},
}};

constexpr std::array<Named, 3> kShellMemory{{
    {0, "Conventional Memory"},
    {1, "Expanded Memory"},
    {2, "Extended Memory"},
}};

}  // namespace

std::string MachineName(int model, int submodel) {
  for (const ModelRow& row : kModels) {
    if (row.model != model) continue;
    if (row.submodels.size() == 0) return row.text;
    for (int s : row.submodels) {
      if (s == submodel) return row.text;
    }
  }
  return "Unknown model!";
}

std::string ProcessorName(int processor) {
  return Lookup(kProcessors, processor);
}

std::string CoprocessorName(int coprocessor, int processor) {
  switch (coprocessor) {
    case 1:
      return "8087";
    case 2:
      return "80287";
    case 3:
      return processor == 6 ? "Internal" : "80387";
    default:
      return "Not Installed";
  }
}

std::string MemoryManagerName(int code) {
  const std::string name = Lookup(kMemoryManagers, code);
  return name.empty() ? "Unknown or 386 Memory Manager not installed!" : name;
}

std::string VideoAdapterName(int code) {
  return Lookup(kAdapters, code);
}
std::string DrDosNote(int code) {
  return Lookup(kDrDosNotes, code);
}
std::string OemName(int oem) {
  return Lookup(kOemNames, oem);
}
std::string MouseTypeName(int type) {
  return Lookup(kMouseTypes, type);
}
std::string FloppyTypeText(int type) {
  return Lookup(kFloppyTypes, type);
}

std::string ShellMemoryText(int type) {
  const std::string text = Lookup(kShellMemory, type);
  return text.empty() ? "Unknown" : text;
}

}  // namespace vk
