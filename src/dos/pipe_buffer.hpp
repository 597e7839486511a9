#pragma once

// What one stage of a pipe writes for the next, held as DOS holds it (the
// stages run in turn): in memory up to a limit, then in a scratch file of
// the host's, so a pipe of any size keeps memory bounded. Bounded on disk
// too: past kMaxPipeBytes it takes no more.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dos/dos_host.hpp"

namespace vk::dos {

// The memory a pipe holds before it moves to a scratch file.
inline constexpr std::size_t kPipeMemory = std::size_t{4} * 1024 * 1024;
// What is held back from the scratch file at most, to be written at once.
inline constexpr std::size_t kSpillPiece = std::size_t{64} * 1024;
inline constexpr std::uint64_t kMaxPipeBytes = std::uint64_t{4} * 1024 * 1024 * 1024;

class PipeBuffer : public FileWriter {
 public:
  PipeBuffer(DosHost& host, std::size_t memory_limit = kPipeMemory)
      : host_(host), memory_limit_(memory_limit) {}

  // False when the scratch file cannot be made or written, or the pipe is
  // full: the stage writing then stops.
  bool Write(std::span<const char> bytes) override;
  void KeepTime(std::filesystem::file_time_type) override {}
  bool Commit(std::error_code& error) override {
    error.clear();
    return true;
  }

  // A reader of everything written, from the start; the buffer must outlive
  // it, and no more is written once it is made. Its reading fails (-1) when
  // the last bytes held back could not be put into the scratch file.
  std::unique_ptr<HostFile> Reader();
  std::uint64_t Size() const { return size_; }
  bool Spilled() const { return spill_ != nullptr; }

  // The bytes are text of the layer's own (code page 437), as its internal
  // commands write; a host program is given them as its text (UTF-8).
  void MarkLayerText() { layer_text_ = true; }
  bool IsLayerText() const { return layer_text_; }

 private:
  class Reading;

  // Appends what tail_ holds to the scratch file; false when that fails.
  bool SpillTail();

  DosHost& host_;
  std::size_t memory_limit_;
  std::string memory_;
  std::unique_ptr<ScratchFile> spill_;
  std::string tail_;  // past the memory: not yet in the scratch file
  std::uint64_t size_ = 0;
  bool failed_ = false;
  bool lost_ = false;  // the last of the bytes could not be kept: reading fails
  bool layer_text_ = false;
};

// Reads `input` (code page 437 text) as the host's UTF-8.
std::unique_ptr<HostFile> HostTextReader(HostFile& input);

}  // namespace vk::dos
