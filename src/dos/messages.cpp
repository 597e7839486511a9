#include "dos/messages.hpp"

#include <array>
#include <utility>

namespace vk::dos {

namespace {

struct MessageText {
  Msg id;
  std::string_view text;
};

constexpr MessageText kMessages[] = {
    {Msg::kBadCommand, "Bad command or file name"},
    {Msg::kFileNotFound, "File not found"},
    {Msg::kFileNotFoundNamed, "File not found - %s"},
    {Msg::kInvalidDirectory, "Invalid directory"},
    {Msg::kUnableToCreateDirectory, "Unable to create directory"},
    {Msg::kRequiredParameterMissing, "Required parameter missing"},
    {Msg::kInvalidSwitch, "Invalid switch - %s"},
    {Msg::kInvalidDrive, "Invalid drive specification"},
    {Msg::kTooManyParameters, "Too many parameters"},
    {Msg::kInvalidParameter, "Invalid parameter"},
    {Msg::kAccessDenied, "Access denied"},
    {Msg::kPathNotFound, "Path not found"},
    {Msg::kCannotRemoveDirectory, "Invalid path, not directory, or directory not empty"},
    {Msg::kRemoveCurrentDirectory, "Attempt to remove current directory - %s"},
    {Msg::kDuplicateFileName, "Duplicate file name or file not found"},
    {Msg::kFilesCopied, "%s file(s) copied"},
    {Msg::kCopiedOntoItself, "File cannot be copied onto itself"},
    {Msg::kContentLost, "Content of destination lost before copy"},
    {Msg::kWriteFault, "Write fault - %s"},
    {Msg::kReadFault, "Read fault - %s"},
    {Msg::kDeviceWriteFault, "Write fault error writing device %s"},
    {Msg::kDeviceReadFault, "Read fault error reading device %s"},
    {Msg::kAmbiguousName, "Name is ambiguous: several files differ only in case"},
    {Msg::kAllFilesDeleted, "All files in directory will be deleted!"},
    {Msg::kAreYouSure, "Are you sure (Y/N)?"},
    {Msg::kOverwrite, "Overwrite %s (Yes/No/All)?"},
    {Msg::kDeleteQuery, "%s,    Delete (Y/N)?"},
    {Msg::kPressAnyKey, "Press any key to continue . . ."},
    {Msg::kMore, "-- More --"},
    {Msg::kContinuing, "(continuing %s)"},
    {Msg::kBreak, "^C"},
    {Msg::kNotProvided, "%s is not provided on this host"},
    {Msg::kSyntaxError, "Syntax error"},
    {Msg::kOutOfEnvironment, "Out of environment space"},
    {Msg::kNoPath, "No Path"},
    {Msg::kVerifyIs, "VERIFY is %s"},
    {Msg::kBreakIs, "BREAK is %s"},
    {Msg::kEchoIs, "ECHO is %s"},
    {Msg::kMustSpecifyOnOff, "Must specify ON or OFF"},
    {Msg::kCurrentTime, "Current time is %s"},
    {Msg::kEnterNewTime, "Enter new time: "},
    {Msg::kCurrentDate, "Current date is %s"},
    {Msg::kEnterNewDate, "Enter new date (mm-dd-yy): "},
    {Msg::kInvalidTime, "Invalid time"},
    {Msg::kInvalidDate, "Invalid date"},
    {Msg::kClockNotSet, "The host's clock is not set from here; it stays as it is"},
    {Msg::kVolumeLabel, " Volume in drive %s is %s"},
    {Msg::kVolumeNoLabel, " Volume in drive %s has no label"},
    {Msg::kVolumeSerial, " Volume Serial Number is %s"},
    {Msg::kDirectoryOf, " Directory of %s"},
    {Msg::kTotalFilesListed, "Total files listed:"},
    {Msg::kDoskeyInstalled, "DOSKey installed."},
    {Msg::kInvalidMacro, "Invalid macro definition"},
    {Msg::kMacroMemory, "Insufficient memory to store macro"},
    {Msg::kActiveCodePage, "Active code page: 437"},
    {Msg::kInvalidCodePage, "Invalid code page"},
    {Msg::kVersion, "Velkarion DOS Version 7.10"},
    {Msg::kHostSystem, "Running on %s"},
    {Msg::kNestedTooDeep, "Too many command interpreters started one inside another"},
    {Msg::kNestedBanner, "   Another command interpreter: EXIT goes back to the one before."},
    {Msg::kInvalidEnvironmentSize, "Invalid environment size specified"},
    {Msg::kHostProgramFailed, "Program could not be started: %s"},
    {Msg::kTerminateBatch, "Terminate batch job (Y/N)?"},
    {Msg::kLabelNotFound, "Label not found"},
    {Msg::kBatchMissing, "Batch file missing"},
    {Msg::kBatchTooDeep, "Too many batch files called one inside another"},
    {Msg::kForNested, "FOR cannot be nested"},
    {Msg::kFileCreationError, "File creation error"},
    {Msg::kPipeFailed, "Intermediate file error during pipe"},
    {Msg::kInsufficientMemory, "Insufficient memory"},
    {Msg::kMoved, "%s => %s [ok]"},
    {Msg::kMoveManyIntoOne, "Cannot move multiple files to a single file"},
    {Msg::kCannotMoveDirectory, "Unable to create destination"},
    {Msg::kDeltreeDirectory, "Delete directory \"%s\" and all its subdirectories? [yn]"},
    {Msg::kDeltreeFile, "Delete file \"%s\"? [yn]"},
    {Msg::kDeleting, "Deleting %s..."},
    {Msg::kDirectoryTooDeep, "Directory nested too deeply, not entered - %s"},
};

}  // namespace

std::string Message(Msg id, std::initializer_list<std::string_view> fields) {
  return FillIn(TextOf(kMessages, id), fields);
}

std::string FillIn(std::string_view text, std::initializer_list<std::string_view> fields) {
  std::string out;
  auto field = fields.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      if (field != fields.end()) out += *field++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace vk::dos
