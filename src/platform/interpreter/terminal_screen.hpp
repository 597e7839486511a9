#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace vk {

class Console;

// A terminal emulator (libvterm) the size of the console, standing in for the
// terminal a child program writes to. It starts as a copy of the console's
// screen with its cursor, so output begins where the action left the cursor
// and scrolls what is above it; the cells the child changes are drawn back
// into the console. Keys of the console are turned into the bytes a terminal
// sends.
class TerminalScreen {
 public:
  using Writer = std::function<void(std::string_view bytes)>;

  // `to_child` receives key bytes and the terminal's answers to queries.
  TerminalScreen(Console& console, Writer to_child);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  // Output of the child.
  void Feed(std::string_view bytes);
  // Draws the changed cells into the console and shows it.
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
  int rows_;
  int columns_;
  int start_foreground_;
  int start_background_;
  bool start_cursor_visible_;
  // Per row, the changed columns [first, end); first == end when unchanged.
  std::vector<std::pair<int, int>> damage_;
};

}  // namespace vk
