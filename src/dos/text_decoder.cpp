#include "dos/text_decoder.hpp"

#include "console/cp437.hpp"

namespace vk::dos {

namespace {

// Bytes of one line decoded at a time; a longer line is decoded in parts.
constexpr std::size_t kMaxRawLine = std::size_t{16} * 1024;

// The UTF-8 reading of `bytes`, or false when they are not UTF-8 throughout.
bool DecodeUtf8(std::string_view bytes, std::string& out) {
  std::string decoded;
  decoded.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      decoded += static_cast<char>(byte);
      ++i;
      continue;
    }
    unsigned char code = 0;
    const int length = DecodeSequence(bytes.substr(i), code);
    if (length <= 0) return false;
    decoded += static_cast<char>(code);
    i += static_cast<std::size_t>(length);
  }
  out += decoded;
  return true;
}

}  // namespace

std::string LineText(std::string_view raw) {
  std::string decoded;
  if (!DecodeUtf8(raw, decoded)) return std::string(raw);
  return decoded;
}

int DecodeSequence(std::string_view bytes, unsigned char& code) {
  char32_t ch = 0;
  const int length = DecodeUtf8Sequence(bytes, ch);
  if (length <= 0) return length;
  const int mapped = UnicodeToCp437(ch);
  code = mapped < 0 ? static_cast<unsigned char>('?') : static_cast<unsigned char>(mapped);
  return length;
}

void TextDecoder::Decode(bool line_end) {
  std::string decoded;
  if (!DecodeUtf8(raw_, decoded)) decoded = raw_;
  raw_.clear();
  for (char c : decoded) {
    if (c == '\t') {
      do line_ += ' ';
      while (line_.size() % 8 != 0 && line_.size() < row_width_);
    } else {
      line_ += c;
    }
    if (line_.size() >= row_width_) {
      sink_(std::string_view(line_).substr(0, row_width_));
      line_.erase(0, row_width_);
      rows_handed_ = true;
    }
  }
  if (!line_end) return;
  // A line that filled its last row exactly ends with that row.
  if (!line_.empty() || !rows_handed_) sink_(line_);
  line_.clear();
  rows_handed_ = false;
}

bool TextDecoder::Feed(std::string_view bytes) {
  if (ended_) return false;
  for (char c : bytes) {
    if (c == '\x1a') {
      ended_ = true;
      return false;
    }
    if (c == '\n') {
      Decode(true);
    } else if (c != '\r') {
      raw_ += c;
      if (raw_.size() >= kMaxRawLine) Decode(false);
    }
  }
  return true;
}

void TextDecoder::Finish() {
  if (!raw_.empty() || !line_.empty()) Decode(true);
}

}  // namespace vk::dos
