// Runs DOS command lines through the real layer and host seam, as the
// program's command items do, on a console that shows nothing: the whole
// job, for bench/dos/compare_dos.py to time beside the host's own tools.
//
// Usage: vk_dos_run LINE...   (each line in turn, in the current directory)
//
// When the lines are done, the screen's rows that hold text are written to
// standard output, so the caller can check what the job said. A job that
// waits for a key gets Ctrl-C and the run ends with status 2: a benchmark
// line must not ask anything.

#include <cstdio>
#include <string>

#include "bench/support/bench_host.hpp"
#include "console/console.hpp"
#include "dos/dos_layer.hpp"
#include "platform/dos/host_dos.hpp"

namespace {

// No key is ever waiting; a wait for one is answered with Ctrl-C and noted.
class NoKeys : public vk::KeySource {
 public:
  std::string ReadKey(vk::Duration timeout) override {
    if (timeout >= vk::Duration::zero()) return {};
    waited = true;
    return "\x03";
  }
  bool waited = false;
};

void PrintScreen(const vk::Screen& screen) {
  for (int row = 1; row <= vk::kRows; ++row) {
    std::string text;
    for (int column = 1; column <= screen.width; ++column)
      text += static_cast<char>(screen.At(row, column).code);
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) std::printf("%s\n", text.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vk_dos_run LINE...\n");
    return 1;
  }
  vk::HostDos host;
  vk::bench::StillClock clock;
  vk::bench::NullDisplay display;
  NoKeys keys;
  vk::Console console(keys, display, clock);
  vk::DosCommandLayer layer(host);
  for (int i = 1; i < argc; ++i) layer.Run(argv[i], console);
  PrintScreen(console.GetScreen());
  if (keys.waited) {
    std::fprintf(stderr, "vk_dos_run: a line waited for a key\n");
    return 2;
  }
  return 0;
}
