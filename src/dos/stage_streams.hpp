#pragma once

// What a redirection of a line's stage names: the file or device a ">" or
// ">>" writes (through the one writer of users' files, so an error or
// Ctrl-C leaves the old file as it was), or the file or device a "<" reads.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/devices.hpp"
#include "dos/dos_host.hpp"
#include "dos/drives.hpp"
#include "dos/line_parser.hpp"

namespace vk::dos {

class Output;

struct RedirectedOutput {
  std::unique_ptr<FileWriter> writer;
  std::string fault;  // what is shown when it takes no more
};

// The writer of `redirection`; nullopt after "File creation error" when it
// cannot be written (a directory, a wildcard, a read-only file, a path that
// is not there). `console` shows what CON is given.
std::optional<RedirectedOutput> OpenRedirectedOutput(const Drives& drives, DosHost& host,
                                                     const Redirection& redirection,
                                                     Output& console);

// Calls `line` with each line of `input`, its CR LF or LF taken off, up to
// a Ctrl-Z or the end; a line longer than `longest` comes in pieces of that
// length. False when `input` could not be read to its end.
bool ForEachLine(HostFile& input, std::size_t longest,
                 const std::function<void(std::string_view line)>& line);

// The reader of what `typed` names; nullptr after "File not found" when
// there is no such file. `console` takes CON's keys.
std::unique_ptr<HostFile> OpenRedirectedInput(const Drives& drives, DosHost& host,
                                              std::string_view typed, Output& console);

}  // namespace vk::dos
