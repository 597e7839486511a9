#include "dos/text_decoder.hpp"

#include "console/cp437.hpp"

namespace vk::dos {

int DecodeSequence(std::string_view bytes, unsigned char& code) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  int extra = 0;
  char32_t ch = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    ch = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    ch = lead & 0x07;
  } else {
    return -1;
  }
  for (int i = 1; i <= extra; ++i) {
    if (static_cast<std::size_t>(i) >= bytes.size()) return 0;
    const auto next = static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return -1;
    ch = (ch << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (ch < kSmallest[extra] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) return -1;
  const int mapped = UnicodeToCp437(ch);
  code = mapped < 0 ? static_cast<unsigned char>('?') : static_cast<unsigned char>(mapped);
  return extra + 1;
}

void TextDecoder::EndLine() {
  sink_(line_);
  line_.clear();
}

void TextDecoder::Append(char code) {
  row_handed_ = false;
  line_ += code;
  if (line_.size() >= row_width_) {
    EndLine();
    row_handed_ = true;
  }
}

bool TextDecoder::Feed(std::string_view bytes) {
  if (ended_) return false;
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_;
    joined += bytes;
    pending_.clear();
    bytes = joined;
  }
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1A) {
      ended_ = true;
      return false;
    }
    if (byte == '\n') {
      if (!row_handed_) EndLine();
      row_handed_ = false;
      ++i;
    } else if (byte == '\r') {
      ++i;
    } else if (byte == '\t') {
      do Append(' ');
      while (line_.size() % 8 != 0);
      ++i;
    } else if (byte < 0x80) {
      Append(static_cast<char>(byte));
      ++i;
    } else {
      unsigned char code = 0;
      const int length = DecodeSequence(bytes.substr(i), code);
      if (length == 0) {
        pending_ = std::string(bytes.substr(i));
        break;
      }
      Append(static_cast<char>(length < 0 ? byte : code));
      i += length < 0 ? 1 : static_cast<std::size_t>(length);
    }
  }
  return true;
}

void TextDecoder::Finish() {
  for (char byte : pending_) Append(byte);  // a sequence the text cut short
  pending_.clear();
  if (!line_.empty()) EndLine();
}

}  // namespace vk::dos
