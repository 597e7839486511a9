#include "platform/interpreter/output_tracker.hpp"

#include <algorithm>

namespace vk {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr int kMissing = -1;
// Larger arguments are not told apart; the emulator's own arithmetic on
// them is not to be relied on either.
constexpr int kArgumentLimit = 1'000'000;

bool IsIntermediate(std::uint8_t byte) {
  return byte >= 0x20 && byte <= 0x2F;
}

}  // namespace

void OutputTracker::Step(std::uint8_t byte) {
  if (byte < 0x20 || byte == 0x7F) {
    AnyStateControl(byte);
    return;
  }
  switch (state_) {
    case State::kEscapeInString:
      if (byte == '\\') {  // ST
        state_ = State::kGround;
        return;
      }
      state_ = State::kEscape;  // the string is left; the byte follows an ESC
      Escape(byte);
      return;
    case State::kEscape:
      Escape(byte);
      return;
    case State::kCsiLeader:
      if (byte >= 0x3C && byte <= 0x3F) {
        ++leaders_;
        leader_ = byte;
        return;
      }
      state_ = State::kCsiArguments;
      argument_count_ = 0;
      arguments_[0] = kMissing;
      CsiArgument(byte);
      return;
    case State::kCsiArguments:
      CsiArgument(byte);
      return;
    case State::kCsiIntermediate:
      if (IsIntermediate(byte)) {
        ++intermediates_;
        intermediate_ = byte;
        return;
      }
      state_ = State::kGround;
      if (byte >= 0x40 && byte <= 0x7E) Csi(byte);  // else an invalid sequence, dropped
      return;
    case State::kString:
      return;
    case State::kGround:
      Text(byte);
      return;
  }
}

void OutputTracker::AnyStateControl(std::uint8_t byte) {
  // NUL and DEL are dropped in every state; in the ground state they end a
  // text call like any control.
  if (byte == 0x00 || byte == 0x7F) {
    if (state_ == State::kGround) in_text_ = false;
    return;
  }
  if (byte == 0x18 || byte == 0x1A) {  // CAN, SUB: back to the ground state
    state_ = State::kGround;
    in_text_ = false;
    return;
  }
  if (byte == kEsc) {
    state_ = state_ == State::kString ? State::kEscapeInString : State::kEscape;
    intermediates_ = 0;
    in_text_ = false;
    return;
  }
  if (byte == 0x07 && state_ == State::kString) {  // BEL ends a string
    state_ = State::kGround;
    return;
  }
  Control(byte);  // any other control acts in every state
  if (state_ == State::kGround) in_text_ = false;
}

bool OutputTracker::AtRunStart() const {
  return !unsafe_ && state_ == State::kGround && !in_text_ && gl_known_ &&
         decoder_clean_[static_cast<std::size_t>(gl_)] && autowrap_ && !origin_ && !newline_ &&
         !left_right_margins_ && full_scroll_region_;
}

void OutputTracker::Control(std::uint8_t byte) {
  if (byte == 0x0E) {  // SO: G1 into GL
    gl_ = 1;
    gl_known_ = true;
  } else if (byte == 0x0F) {  // SI: G0 into GL
    gl_ = 0;
    gl_known_ = true;
  }
}

void OutputTracker::Escape(std::uint8_t byte) {
  if (byte >= 0x80) {  // left waiting in the escape state: not followed
    unsafe_ = true;
    return;
  }
  if (byte == '[' || byte == ']' || byte == 'P') {
    if (intermediates_ > 0) unsafe_ = true;
    if (byte == '[') {
      state_ = State::kCsiLeader;
      leaders_ = 0;
    } else {
      state_ = State::kString;  // OSC or DCS
    }
    return;
  }
  if (IsIntermediate(byte)) {
    ++intermediates_;
    intermediate_ = byte;
    return;
  }
  state_ = State::kGround;
  if (intermediates_ == 0 && byte >= 0x40 && byte < 0x60) {
    // A C1 control in its 7-bit form. Single shifts change the next
    // character's set; SOS, PM and APC open strings in other versions.
    const std::uint8_t c1 = byte + 0x40;
    if (c1 == 0x8E || c1 == 0x8F || c1 == 0x98 || c1 == 0x9E || c1 == 0x9F) unsafe_ = true;
    return;
  }
  EscapeSequence(byte);
}

void OutputTracker::EscapeSequence(std::uint8_t final_byte) {
  if (intermediates_ == 0) {
    switch (final_byte) {
      case 'c':  // RIS resets the character sets
        gl_known_ = false;
        break;
      case 'n':  // LS2
        gl_ = 2;
        gl_known_ = true;
        break;
      case 'o':  // LS3
        gl_ = 3;
        gl_known_ = true;
        break;
      default:
        break;
    }
    return;
  }
  if (intermediates_ != 1) return;  // not a sequence the emulator knows
  if (intermediate_ == '#' && final_byte >= '3' && final_byte <= '6') {
    // Double-width and double-height lines are checked on the emulator itself.
    return;
  }
  if (intermediate_ == '%') unsafe_ = true;  // a change of the coding system
}

void OutputTracker::CsiArgument(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') {
    int& value = arguments_[argument_count_];
    if (value == kMissing) value = 0;
    value = value * 10 + (byte - '0');
    if (value >= kArgumentLimit) {
      value = kArgumentLimit;
      unsafe_ = true;
    }
    return;
  }
  if (byte == ':' || byte == ';') {
    if (++argument_count_ >= kMaxArguments) {
      unsafe_ = true;
      argument_count_ = kMaxArguments - 1;
    }
    arguments_[argument_count_] = kMissing;
    return;
  }
  ++argument_count_;
  intermediates_ = 0;
  state_ = State::kCsiIntermediate;
  Step(byte);
}

int OutputTracker::Argument(std::size_t index) const {
  return index < argument_count_ ? arguments_[index] : kMissing;
}

void OutputTracker::Csi(std::uint8_t final_byte) {
  if (leaders_ > 1 || intermediates_ > 1) return;  // not a sequence the emulator knows
  const std::uint8_t leader = leaders_ == 1 ? leader_ : 0;
  const std::uint8_t intermediate = intermediates_ == 1 ? intermediate_ : 0;
  if (intermediate == '!' && final_byte == 'p') {  // DECSTR resets the character sets
    gl_known_ = false;
    return;
  }
  if (intermediate != 0) return;
  if ((final_byte == 'h' || final_byte == 'l') && (leader == 0 || leader == '?')) {
    for (std::size_t i = 0; i < argument_count_; ++i) {
      if (arguments_[i] != kMissing)
        SetMode(leader == '?', arguments_[i], final_byte == 'h', i == 0);
    }
    return;
  }
  if (final_byte == 'r') {
    if (leader == 0) {
      SetScrollRegion();
    } else {
      unsafe_ = true;  // a restore of saved modes
    }
    return;
  }
  if (final_byte == 't' && leader == 0 && Argument(0) == 8) unsafe_ = true;  // a resize
}

// Versions of the emulator differ in whether they set every mode listed or
// only the first: a later one is trusted only when it makes plain text less
// predictable.
void OutputTracker::SetMode(bool dec, int mode, bool on, bool first) {
  bool* flag = nullptr;
  bool safe_value = false;
  if (dec && mode == 6) {
    flag = &origin_;
  } else if (dec && mode == 7) {
    flag = &autowrap_;
    safe_value = true;
  } else if (dec && mode == 69) {
    flag = &left_right_margins_;
  } else if (!dec && mode == 20) {
    flag = &newline_;
  }
  if (flag == nullptr) return;
  if (first || on != safe_value) {
    *flag = on;
  } else if (*flag != safe_value) {
    unsafe_ = true;  // it may or may not have been set back
  }
}

// DECSTBM: only a region that is plainly the whole screen counts as none.
void OutputTracker::SetScrollRegion() {
  const int top_argument = Argument(0);
  const int bottom_argument = Argument(1);
  const int top = std::max(0, (top_argument == kMissing ? 1 : top_argument) - 1);
  const int bottom = bottom_argument == kMissing ? rows_ : bottom_argument;
  full_scroll_region_ = top == 0 && bottom >= rows_;
}

void OutputTracker::Text(std::uint8_t byte) {
  if (!in_text_) {
    in_text_ = true;
    text_has_high_ = false;
  }
  if (byte >= 0x80) {
    text_has_high_ = true;
    if (gl_known_) {
      decoder_clean_[static_cast<std::size_t>(gl_)] = false;
    } else {
      decoder_clean_.fill(false);
    }
  } else if (!text_has_high_ && gl_known_) {
    // A printable ASCII character ends whatever the decoder held.
    decoder_clean_[static_cast<std::size_t>(gl_)] = true;
  }
}

}  // namespace vk
