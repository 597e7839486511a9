#include "dos/text_search.hpp"

#include <cstring>

#include "dos/text.hpp"

namespace vk::dos {

namespace {

constexpr unsigned char kCtrlZ = 0x1A;

bool IsPlainText(std::string_view text) {
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x80 || code == '\t' || code == '\r' || code == '\n' || code == kCtrlZ)
      return false;
  }
  return !text.empty();
}

// Whether the 64 bytes from `p` on hold nothing that keeps a line from
// being plain (a CR before a LF is allowed). One pass over a block of a
// fixed size, so the compiler does it with vector instructions.
// Pre: p[64] can be read.
bool PlainBlock(const unsigned char* p) {
  unsigned char found = 0;
  for (int i = 0; i < 64; ++i) {
    const unsigned char code = p[i];
    found |= static_cast<unsigned char>((code & 0x80) | (code == '\t') | (code == kCtrlZ) |
                                        ((code == '\r') & (p[i + 1] != '\n')));
  }
  return found == 0;
}

// The first byte from `at` on that keeps its line from being plain; the
// size of `bytes` when there is none.
std::size_t NextSpecial(std::string_view bytes, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  while (at + 65 <= size && PlainBlock(p + at)) at += 64;
  for (; at < size; ++at) {
    const unsigned char code = p[at];
    if (code >= 0x80 || code == '\t' || code == kCtrlZ) return at;
    if (code == '\r' && (at + 1 == size || p[at + 1] != '\n')) return at;
  }
  return size;
}

// The lines from `at` on before `next` (the next find, or the next line
// that is not plain) are passed over unread: where the line of `next`
// starts; npos when `next` lies past the end.
std::size_t LineStartOf(std::string_view lines, std::size_t at, std::size_t next) {
  if (next >= lines.size()) return std::string_view::npos;
  const std::size_t before = next > at ? lines.rfind('\n', next - 1) : std::string_view::npos;
  return before != std::string_view::npos && before >= at ? before + 1 : at;
}

}  // namespace

bool RowHolds(std::string_view row, std::string_view text, bool any_case) {
  if (text.empty()) return false;  // as on DOS: FIND /V /C "" counts the lines
  if (!any_case) return row.find(text) != std::string_view::npos;
  return Upper(row).find(Upper(text)) != std::string::npos;
}

RowSearch::RowSearch(std::size_t row_width, const std::string& text, bool any_case, bool every_row,
                     RowSink sink)
    : row_width_(row_width),
      text_(any_case ? Upper(text) : text),
      any_case_(any_case),
      every_row_(every_row),
      plain_text_(IsPlainText(text)),
      sink_(std::move(sink)),
      decoder_(row_width, [this](std::string_view row) {
        const bool holds = RowHolds(row, text_, any_case_);
        if (every_row_ || holds) sink_(row, holds);
      }) {}

bool RowSearch::Decode(std::string_view bytes) {
  if (!ended_ && !decoder_.Feed(bytes)) ended_ = true;
  return !ended_;
}

std::size_t RowSearch::FindText(std::string_view bytes, std::size_t from) {
  const std::string_view in = any_case_ ? std::string_view(upper_) : bytes;
  const void* found = ::memmem(in.data() + from, in.size() - from, text_.data(), text_.size());
  if (found == nullptr) return std::string_view::npos;
  return static_cast<std::size_t>(static_cast<const char*>(found) - in.data());
}

void RowSearch::PlainLine(std::string_view line, bool holds) {
  if (every_row_ || holds) sink_(line, holds);
}

void RowSearch::Lines(std::string_view lines) {
  if (!plain_text_) {
    Decode(lines);
    return;
  }
  if (any_case_) upper_ = Upper(lines);
  std::size_t at = 0, special = 0, found = 0;
  bool looked = false;
  while (at < lines.size() && !ended_) {
    if (!looked || special < at) special = NextSpecial(lines, at);
    if (!looked || found < at) found = FindText(lines, at);
    looked = true;
    const std::size_t start = every_row_ ? at : LineStartOf(lines, at, std::min(special, found));
    if (start == std::string_view::npos) return;
    const std::size_t end = lines.find('\n', start);  // the text ends with a LF
    std::string_view line = lines.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (special < end || line.size() > row_width_) {
      Decode(lines.substr(start, end + 1 - start));
    } else {
      PlainLine(line, found < end);
    }
    at = end + 1;
  }
}

bool RowSearch::Feed(std::string_view bytes) {
  while (!bytes.empty() && !ended_) {
    const std::size_t line_end = bytes.find('\n');
    if (in_decoder_ || !carried_.empty()) {
      // The rest of a line begun in earlier bytes.
      const std::string_view head =
          bytes.substr(0, line_end == std::string_view::npos ? bytes.size() : line_end + 1);
      bytes.remove_prefix(head.size());
      if (in_decoder_) {
        Decode(head);
        in_decoder_ = line_end == std::string_view::npos;
        continue;
      }
      carried_ += head;
      if (line_end != std::string_view::npos) {
        const std::string line = std::move(carried_);
        carried_.clear();
        Lines(line);
      } else if (carried_.size() > row_width_ + 1) {
        // Longer than a row: not plain, so the decoder takes it from here.
        Decode(carried_);
        carried_.clear();
        in_decoder_ = true;
      }
      continue;
    }
    const std::size_t last = bytes.rfind('\n');
    if (last == std::string_view::npos) {
      carried_ = std::string(bytes.substr(0, row_width_ + 2));
      bytes.remove_prefix(carried_.size());
      if (!bytes.empty() || carried_.size() > row_width_ + 1) {
        Decode(carried_);
        carried_.clear();
        in_decoder_ = true;
      }
      continue;
    }
    Lines(bytes.substr(0, last + 1));
    bytes.remove_prefix(last + 1);
  }
  return !ended_;
}

void RowSearch::Finish() {
  if (!carried_.empty()) Decode(carried_);
  carried_.clear();
  decoder_.Finish();
}

}  // namespace vk::dos
