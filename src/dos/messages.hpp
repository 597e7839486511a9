#pragma once

// The layer's fixed texts, DOS's own words where DOS has them, in one table.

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
  kInvalidSwitch,  // the switch as typed, with its slash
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
  kAllFilesDeleted,
  kAreYouSure,
  kOverwrite,    // target
  kDeleteQuery,  // name
  kPressAnyKey,
  kMore,
  kContinuing,  // directory
  kBreak,
  kNotProvided,  // command name
  kPipeRefused,
  kRedirectRefused,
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
  kNoMacros,
  kActiveCodePage,
  kInvalidCodePage,
  kVersion,
  kHostSystem,  // the host in a few words
  kNestedTooDeep,
  kInvalidEnvironmentSize,
  kHostProgramFailed,  // reason
};

// The text of `id` with each %s replaced by the next of `fields`.
std::string Message(Msg id, std::initializer_list<std::string_view> fields = {});
// `text` with each %s replaced by the next of `fields`.
std::string FillIn(std::string_view text, std::initializer_list<std::string_view> fields);

}  // namespace vk::dos
