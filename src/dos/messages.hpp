#pragma once

// The layer's fixed texts, DOS's own words where DOS has them, in one table.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vk::dos {

enum class Msg {
  kBadCommand,
  kFileNotFound,
  kFileNotFoundNamed,  // name
  kInvalidDirectory,
  kUnableToCreateDirectory,
  kRequiredParameterMissing,
  kInvalidSwitch,  // the switch with its slash, in upper case as DOS shows it
  kInvalidDrive,
  kTooManyParameters,
  kInvalidParameter,
  kAccessDenied,
  kPathNotFound,
  kCannotRemoveDirectory,
  kRemoveCurrentDirectory,  // the directory
  kDuplicateFileName,
  kFilesCopied,  // count, right-aligned
  kCopiedOntoItself,
  kContentLost,
  kWriteFault,
  kReadFault,
  kDeviceWriteFault,  // device
  kDeviceReadFault,   // device
  kAmbiguousName,
  kAllFilesDeleted,
  kAreYouSure,
  kOverwrite,    // target
  kDeleteQuery,  // name
  kPressAnyKey,
  kMore,
  kContinuing,  // directory
  kBreak,
  kNotProvided,  // command name
  kSyntaxError,
  kOutOfEnvironment,
  kNoPath,
  kVerifyIs,  // on/off
  kBreakIs,   // on/off
  kEchoIs,    // on/off
  kMustSpecifyOnOff,
  kCurrentTime,  // time
  kEnterNewTime,
  kCurrentDate,  // date
  kEnterNewDate,
  kInvalidTime,
  kInvalidDate,
  kClockNotSet,
  kVolumeLabel,    // drive, label
  kVolumeNoLabel,  // drive
  kVolumeSerial,   // serial
  kDirectoryOf,    // directory
  kTotalFilesListed,
  kDoskeyInstalled,
  kInvalidMacro,
  kMacroMemory,
  kActiveCodePage,
  kInvalidCodePage,
  kVersion,
  kHostSystem,  // the host in a few words
  kNestedTooDeep,
  kNestedBanner,
  kInvalidEnvironmentSize,
  kHostProgramFailed,  // reason
  kTerminateBatch,
  kLabelNotFound,
  kBatchMissing,
  kBatchTooDeep,
  kForNested,
  kFileCreationError,
  kPipeFailed,
  kInsufficientMemory,
  kMoved,  // from, to
  kMoveManyIntoOne,
  kCannotMoveDirectory,
  kDeltreeDirectory,  // name
  kDeltreeFile,       // name
  kDeleting,          // name
  kDirectoryTooDeep,  // directory
};

// The text of `id` with each %s replaced by the next of `fields`.
std::string Message(Msg id, std::initializer_list<std::string_view> fields = {});
// `text` with each %s replaced by the next of `fields`.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> fields);

// The text of `id` in a table of rows {id, text}; empty when it has none.
template <typename Row, std::size_t N, typename Id>
std::string_view TextOf(const Row (&table)[N], Id id) {
  for (const Row& row : table) {
    if (row.id == id) return row.text;
  }
  return {};
}

}  // namespace vk::dos
