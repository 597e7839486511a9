#pragma once

// The fixed texts of the DOS utilities (FIND, TREE, ATTRIB, XCOPY, MEM, MODE,
// CHKDSK, SETVER, PKZIP and PKUNZIP), DOS's own words where DOS has them, in
// one table beside the interpreter's (messages.hpp).

#include <initializer_list>
#include <string>
#include <string_view>

namespace vk::dos {

enum class UtilMsg {
  kParameterFormat,       // FIND: no quoted string
  kParameterFormatNamed,  // the parameter
  kFindHeading,           // name
  kFindCount,             // name, count
  kTreeHeading,
  kTreeHeadingLabel,  // label
  kTreeSerial,        // serial
  kNoSubdirectories,
  kInvalidPath,         // path
  kNotResettingHidden,  // path
  kNotResettingSystem,  // path
  kNoExtendedAttributes,
  kAttributesNotKept,  // path
  kReadingSource,
  kFilesCopied,      // count, right-aligned
  kFileOrDirectory,  // target
  kFileOrDirectoryChoice,
  kCyclicCopy,
  kInvalidParameterCount,
  kNoMachine,
  kModeStatusFor,    // device
  kModeNotRerouted,  // device
  kModeRerouted,     // device, target
  kModeSetFor,       // device, columns
  kModeLinesSet,
  kModeNoRetry,
  kModeInfiniteRetry,
  kModeRetry,             // retry word
  kModeColumns,           // columns
  kModeSerial,            // device, settings
  kModeSerialNotSet,      // device
  kModeLines,             // lines
  kModeInvalidParameter,  // parameter
  kModeBaudRequired,
  kModeDisplayFixed,
  kChkdskNoRepair,
  kChkdskNoFigures,    // drive
  kChkdskVolume,       // label
  kChkdskSerial,       // serial
  kChkdskTotal,        // bytes
  kChkdskHidden,       // bytes, count
  kChkdskDirectories,  // bytes, count
  kChkdskUserFiles,    // bytes, count
  kChkdskAvailable,    // bytes
  kChkdskUnit,         // bytes
  kChkdskUnits,        // count
  kChkdskFreeUnits,    // count
  kChkdskMemory,       // bytes
  kChkdskMemoryFree,   // bytes
  kChkdskFragments,    // name
  kSetverUpdated,
  kSetverRunOnly,
  kSetverNotFound,
  kSetverEmpty,
  kSetverBadVersion,
  kSetverBadName,
  kZipCreating,   // archive
  kZipUpdating,   // archive
  kZipAdding,     // name
  kZipSearching,  // archive
  kZipNotFound,   // archive
  kZipFailed,     // archive, reason
  kZipNothingToAdd,
  kZipInflating,   // name
  kZipExtracting,  // name
  kZipSkipped,     // name, reason
  kZipExists,      // name
  kZipTestOk,      // name
  kZipTestFailed,  // name, reason
  kZipNoErrors,    // archive
  kZipErrors,      // archive
  kZipUsage,
  kUnzipUsage,
};

std::string UtilMessage(UtilMsg id, std::initializer_list<std::string_view> fields = {});

}  // namespace vk::dos
