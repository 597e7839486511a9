#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

// Follows a child's terminal output byte by byte the way libvterm's parser
// and text decoders read it, far enough to tell where a run of plain text
// (printable ASCII, CR, LF) may start that can be shortened without changing
// what the emulator ends up showing: the parser in its ground state, between
// two text calls, no decoder holding half a character, and modes under which
// plain text only moves the cursor right and down and scrolls the whole
// screen (autowrap on; no scroll region, left/right margins, origin or
// new-line mode). Whatever it does not follow exactly it takes as unsafe for
// the rest of the stream.
class OutputTracker {
 public:
  explicit OutputTracker(int rows) : rows_(rows) {}

  // A new write of output begins: the emulator starts a new text call.
  void StartWrite() { in_text_ = false; }
  void Step(std::uint8_t byte);
  // Plain bytes were fed past the tracker in the ground state; `in_text`
  // tells whether the last of them was a printable in the current write.
  void SkipPlain(bool in_text) { in_text_ = in_text; }

  // Whether a run of plain text may start at the next byte.
  bool AtRunStart() const;

 private:
  enum class State {
    kGround,
    kEscape,
    kCsiLeader,
    kCsiArguments,
    kCsiIntermediate,
    kString,
    kEscapeInString,
  };
  static constexpr std::size_t kMaxArguments = 16;

  // C0 controls and DEL: they act in every state, inside a sequence or a
  // string too.
  void AnyStateControl(std::uint8_t byte);
  void Control(std::uint8_t byte);
  void Escape(std::uint8_t byte);
  void CsiArgument(std::uint8_t byte);
  void EscapeSequence(std::uint8_t final_byte);
  void Csi(std::uint8_t final_byte);
  void Text(std::uint8_t byte);
  void SetMode(bool dec, int mode, bool on, bool first);
  void SetScrollRegion();
  int Argument(std::size_t index) const;

  int rows_;
  State state_ = State::kGround;
  bool unsafe_ = false;  // something not followed happened: never safe again

  // The escape or control sequence being read.
  int intermediates_ = 0;
  std::uint8_t intermediate_ = 0;
  int leaders_ = 0;
  std::uint8_t leader_ = 0;
  std::array<int, kMaxArguments> arguments_{};  // -1: missing
  std::size_t argument_count_ = 0;

  // Text calls and decoders: which character set GL is, and whether its
  // decoder may hold part of a multi-byte character.
  bool in_text_ = false;        // the last byte was text of the current call
  bool text_has_high_ = false;  // a byte >= 0x80 came in the current text call
  bool gl_known_ = true;
  int gl_ = 0;
  std::array<bool, 4> decoder_clean_ = {true, true, true, true};

  // Modes that change where plain text goes.
  bool autowrap_ = true;
  bool origin_ = false;
  bool newline_ = false;
  bool left_right_margins_ = false;
  bool full_scroll_region_ = true;
};

}  // namespace vk
