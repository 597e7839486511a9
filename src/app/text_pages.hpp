#pragma once

#include <string>
#include <vector>

#include "app/settings.hpp"

namespace vk {

class Console;

// In the order of the stored pages.
enum class PageId {
  AboutPage1,
  AboutPage2,
  KeysPage,
  HeritagePage,
  DisclaimerPage,
  WarningPage,
  ReadmePage,
  DebugPage,
  BackColorPage,
  ForeColorPage,
  HighLitePage,
  BackCharPage,
  TopPositionPage,
  TimePage,
  DatePage,
  BlankPage,
};

// A framed page: `height` rows inside the box, lines printed one per row from
// the top (there may be fewer lines than rows).
struct TextPage {
  int height = 0;
  std::vector<std::string> lines;
};

// help: " press a key " in the bottom edge, then a key wait; prompt: plain edge, no wait.
enum class PageKind { kHelp, kPrompt };

const TextPage& Page(PageId id);

// Draws `page` with its top edge on `first_row`, in the colours of `settings`.
// A help page then waits for one key and throws all of it away.
void ShowPage(Console& console, const MenuSettings& settings, const TextPage& page, int first_row,
              PageKind kind);

}  // namespace vk
