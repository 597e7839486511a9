#include "dos/utility_messages.hpp"

#include "dos/messages.hpp"

namespace vk::dos {

namespace {

struct UtilText {
  UtilMsg id;
  std::string_view text;
};

constexpr UtilText kTexts[] = {
    {UtilMsg::kParameterFormat, "FIND: Parameter format not correct"},
    {UtilMsg::kParameterFormatNamed, "Parameter format not correct - %s"},
    {UtilMsg::kFindHeading, "---------- %s"},
    {UtilMsg::kFindCount, "---------- %s: %s"},
    {UtilMsg::kTreeHeading, "Directory PATH listing"},
    {UtilMsg::kTreeHeadingLabel, "Directory PATH listing for Volume %s"},
    {UtilMsg::kTreeSerial, "Volume Serial Number is %s"},
    {UtilMsg::kNoSubdirectories, "No sub-directories exist"},
    {UtilMsg::kInvalidPath, "Invalid path - %s"},
    {UtilMsg::kNotResettingHidden, "Not resetting hidden file - %s"},
    {UtilMsg::kNotResettingSystem, "Not resetting system file - %s"},
    {UtilMsg::kNoExtendedAttributes,
     "This drive keeps no extended attributes: A, S and H cannot be changed"},
    {UtilMsg::kAttributesNotKept, "Attributes not changed - %s"},
    {UtilMsg::kReadingSource, "Reading source file(s)..."},
    {UtilMsg::kFilesCopied, "%s File(s) copied"},
    {UtilMsg::kFileOrDirectory, "Does %s specify a file name"},
    {UtilMsg::kFileOrDirectoryChoice, "or directory name on the target"},
    {UtilMsg::kCyclicCopy, "Cannot perform a cyclic copy"},
    {UtilMsg::kInvalidParameterCount, "Invalid number of parameters"},
    {UtilMsg::kNoMachine, "The memory figures of this machine are not known"},
    {UtilMsg::kModeStatusFor, "Status for device %s:"},
    {UtilMsg::kModeNotRerouted, "%s: not rerouted"},
    {UtilMsg::kModeRerouted, "%s: rerouted to %s:"},
    {UtilMsg::kModeSetFor, "%s: set for %s"},
    {UtilMsg::kModeLinesSet, "Printer lines per inch set"},
    {UtilMsg::kModeNoRetry, "No retry on parallel printer time-out"},
    {UtilMsg::kModeInfiniteRetry, "Infinite retry on parallel printer time-out"},
    {UtilMsg::kModeRetry, "Retry=%s"},
    {UtilMsg::kModeColumns, "Columns=%s"},
    {UtilMsg::kModeSerial, "%s: %s"},
    {UtilMsg::kModeSerialNotSet, "%s: not set"},
    {UtilMsg::kModeLines, "Lines=%s"},
    {UtilMsg::kModeInvalidParameter, "Invalid parameter - %s"},
    {UtilMsg::kModeBaudRequired, "Baud rate required"},
    {UtilMsg::kModeDisplayFixed, "The display stays 80 columns by 25 lines on this host"},
    {UtilMsg::kChkdskNoRepair,
     "Repairs are not made on this host; its own file system checks keep the disk"},
    {UtilMsg::kChkdskNoFigures, "The size of drive %s: cannot be read on this host"},
    {UtilMsg::kChkdskVolume, "Volume %s"},
    {UtilMsg::kChkdskSerial, "Volume Serial Number is %s"},
    {UtilMsg::kChkdskTotal, "%s bytes total disk space"},
    {UtilMsg::kChkdskHidden, "%s bytes in %s hidden files"},
    {UtilMsg::kChkdskDirectories, "%s bytes in %s directories"},
    {UtilMsg::kChkdskUserFiles, "%s bytes in %s user files"},
    {UtilMsg::kChkdskAvailable, "%s bytes available on disk"},
    {UtilMsg::kChkdskUnit, "%s bytes in each allocation unit"},
    {UtilMsg::kChkdskUnits, "%s total allocation units on disk"},
    {UtilMsg::kChkdskFreeUnits, "%s available allocation units on disk"},
    {UtilMsg::kChkdskMemory, "%s total bytes memory"},
    {UtilMsg::kChkdskMemoryFree, "%s bytes free"},
    {UtilMsg::kChkdskFragments, "%s: how its blocks lie is not reported on this host"},
    {UtilMsg::kSetverUpdated, "Version table successfully updated"},
    {UtilMsg::kSetverRunOnly, "The change holds until the program ends"},
    {UtilMsg::kSetverNotFound, "Entry not found in version table"},
    {UtilMsg::kSetverEmpty, "No entries found in version table"},
    {UtilMsg::kSetverBadVersion, "Invalid version number, format must be 2.11 - 9.99"},
    {UtilMsg::kSetverBadName, "Invalid filename"},
    {UtilMsg::kZipCreating, " Creating ZIP: %s"},
    {UtilMsg::kZipUpdating, " Updating ZIP: %s"},
    {UtilMsg::kZipAdding, "  Adding: %s"},
    {UtilMsg::kZipSearching, " Searching ZIP: %s"},
    {UtilMsg::kZipNotFound, "ZIP file not found - %s"},
    {UtilMsg::kZipFailed, "%s: %s"},
    {UtilMsg::kZipNothingToAdd, "Nothing to do!"},
    {UtilMsg::kZipInflating, "  Inflating: %s"},
    {UtilMsg::kZipExtracting, " Extracting: %s"},
    {UtilMsg::kZipSkipped, "   Skipping: %s (%s)"},
    {UtilMsg::kZipExists, "%s already exists. Overwrite (y/n/a)? "},
    {UtilMsg::kZipTestOk, "    Testing: %s   OK"},
    {UtilMsg::kZipTestFailed, "    Testing: %s   %s"},
    {UtilMsg::kZipNoErrors, "No errors detected in compressed data of %s."},
    {UtilMsg::kZipErrors, "Errors were found in %s."},
    {UtilMsg::kZipUsage, "Usage: PKZIP [-r] [-p] [-v[t]] zipfile [file...]"},
    {UtilMsg::kUnzipUsage, "Usage: PKUNZIP [-d] [-o] [-t] [-v] zipfile [directory\\] [file...]"},
};

}  // namespace

std::string UtilMessage(UtilMsg id, std::initializer_list<std::string_view> fields) {
  return FillIn(TextOf(kTexts, id), fields);
}

}  // namespace vk::dos
