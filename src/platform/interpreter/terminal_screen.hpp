#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace vk {

class Console;
class OutputFeed;

// A terminal emulator (libvterm) the size of the console, standing in for the
// terminal a child program writes to. It starts as a copy of the console's
// screen with its cursor, so output begins where the action left the cursor
// and scrolls what is above it; the cells the child changes are drawn back
// into the console. Keys of the console are turned into the bytes a terminal
// sends.
class TerminalScreen {
 public:
  using Writer = std::function<void(std::string_view bytes)>;

  // How output reaches the emulator. Shortened: long runs of plain text are
  // cut short where that shows the same screen (see OutputFeed), and damage
  // is merged and moved with scrolls. Unchanged: every byte is emulated and
  // every changed cell reported, as the emulator does by itself.
  enum class Emulation { kShortened, kUnchanged };

  // `to_child` receives key bytes and the terminal's answers to queries.
  TerminalScreen(Console& console, Writer to_child, Emulation emulation = Emulation::kShortened);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Output of the child, one read at a time.
  void Feed(std::string_view bytes);
  // Draws the changed cells into the console. The console shows them at its
  // next flush point: at most every frame while the run polls for keys
  // between reads of a flood, at once when it waits.
  void Present();
  // A console key text, as the terminal would send it.
  void SendKey(const std::string& key);
  // Leaves the console's cursor where the child's is and its colours as they
  // were before the child ran.
  void Finish();

 private:
  friend struct TerminalCallbacks;
  void MarkDamaged(int start_row, int end_row, int start_column, int end_column);
  void Preload();
  void DrawRow(int row, int first_column, int end_column);
  void SendCharacter(unsigned char code);

  Console& console_;
  Writer to_child_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::unique_ptr<OutputFeed> feed_;  // null: bytes go to the emulator unchanged
  int rows_;
  int columns_;
  int start_foreground_;
  int start_background_;
  bool start_cursor_visible_;
  // Per row, the changed columns [first, end); first == end when unchanged.
  std::vector<std::pair<int, int>> damage_;
  // The emulator's cells as last drawn into the console, row by row.
  struct ShownCell;
  std::vector<ShownCell> shown_;
};

}  // namespace vk
