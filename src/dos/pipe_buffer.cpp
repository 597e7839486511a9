#include "dos/pipe_buffer.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "console/cp437.hpp"

namespace vk::dos {

class PipeBuffer::Reading : public HostFile {
 public:
  explicit Reading(PipeBuffer& buffer) : buffer_(buffer) {}
  std::ptrdiff_t Read(std::span<char> into) override {
    if (buffer_.lost_) return -1;
    if (buffer_.spill_) {
      const std::ptrdiff_t got = buffer_.spill_->ReadAt(at_, into);
      if (got > 0) at_ += static_cast<std::uint64_t>(got);
      return got;
    }
    const std::size_t left = buffer_.memory_.size() - static_cast<std::size_t>(at_);
    const std::size_t taken = std::min(left, into.size());
    std::memcpy(into.data(), buffer_.memory_.data() + at_, taken);
    at_ += taken;
    return static_cast<std::ptrdiff_t>(taken);
  }

 private:
  PipeBuffer& buffer_;
  std::uint64_t at_ = 0;
};

bool PipeBuffer::Write(std::span<const char> bytes) {
  if (failed_ || size_ + bytes.size() > kMaxPipeBytes) return !(failed_ = true);
  size_ += bytes.size();
  if (!spill_ && memory_.size() + bytes.size() <= memory_limit_) {
    memory_.append(bytes.data(), bytes.size());
    return true;
  }
  if (!spill_) {
    std::error_code error;
    spill_ = host_.MakeScratchFile(error);
    if (!spill_ || !spill_->Append(memory_)) return !(failed_ = true);
    std::string().swap(memory_);
  }
  // What goes to the scratch file goes in pieces of kSpillPiece, not a
  // write a line.
  tail_.append(bytes.data(), bytes.size());
  return tail_.size() < kSpillPiece || SpillTail();
}

bool PipeBuffer::SpillTail() {
  const bool kept = tail_.empty() || spill_->Append(tail_);
  tail_.clear();
  if (!kept) failed_ = true;
  return kept;
}

std::unique_ptr<HostFile> PipeBuffer::Reader() {
  if (spill_ && !SpillTail()) lost_ = true;
  return std::make_unique<Reading>(*this);
}

namespace {

class HostText : public HostFile {
 public:
  explicit HostText(HostFile& input) : input_(input) {}
  std::ptrdiff_t Read(std::span<char> into) override {
    if (held_.empty()) {
      std::array<char, 4096> raw;
      const std::ptrdiff_t got = input_.Read(raw);
      if (got <= 0) return got;
      held_ = Cp437ToHostText(std::string_view(raw.data(), static_cast<std::size_t>(got)));
      at_ = 0;
    }
    const std::size_t taken = std::min(held_.size() - at_, into.size());
    std::memcpy(into.data(), held_.data() + at_, taken);
    at_ += taken;
    if (at_ == held_.size()) held_.clear();
    return static_cast<std::ptrdiff_t>(taken);
  }

 private:
  HostFile& input_;
  std::string held_;
  std::size_t at_ = 0;
};

}  // namespace

std::unique_ptr<HostFile> HostTextReader(HostFile& input) {
  return std::make_unique<HostText>(input);
}

}  // namespace vk::dos
