#include "platform/process/partial_files.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace vk {

namespace {

constexpr int kCleanedSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE};
constexpr std::size_t kSlots = 64;
constexpr std::size_t kNameBytes = 256;

enum SlotState : int { kFree, kReserved, kTemporary, kAppend };

// Written by the thread that owns the slot while it is kReserved, read by a
// handler only once the state says it is armed.
struct Slot {
  std::atomic<int> state{kFree};
  int fd = -1;
  off_t length = 0;
  char name[kNameBytes] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

std::array<Slot, kSlots> g_slots;

sigset_t CleanedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kCleanedSignals) sigaddset(&set, signal_number);
  return set;
}

// Async-signal-safe: unlinkat and ftruncate only.
void OnEndingSignal(int signal_number) {
  CleanPartialFiles();
  ::signal(signal_number, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal_number);
}

}  // namespace

void CleanPartialFilesOnSignals() {
  for (int signal_number : kCleanedSignals) {
    struct sigaction previous {};
    ::sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    action.sa_mask = CleanedSignals();  // one clean-up at a time
    ::sigaction(signal_number, &action, nullptr);
  }
}

int ReservePartialFile() {
  for (std::size_t i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (g_slots[i].state.compare_exchange_strong(expected, kReserved)) return static_cast<int>(i);
  }
  return -1;
}

void ArmPartialTemporary(int slot, int directory_fd, const char* name) {
  Slot& s = g_slots[static_cast<std::size_t>(slot)];
  s.fd = directory_fd;
  std::strncpy(s.name, name, kNameBytes - 1);
  s.name[kNameBytes - 1] = '\0';
  s.state.store(kTemporary);
}

void ArmPartialAppend(int slot, int fd, off_t length) {
  Slot& s = g_slots[static_cast<std::size_t>(slot)];
  s.fd = fd;
  s.length = length;
  s.state.store(kAppend);
}

void ReleasePartialFile(int slot) {
  if (slot >= 0) g_slots[static_cast<std::size_t>(slot)].state.store(kFree);
}

void CleanPartialFiles() {
  const int saved_errno = errno;
  for (Slot& slot : g_slots) {
    const int state = slot.state.load();
    if (state == kTemporary) ::unlinkat(slot.fd, slot.name, 0);
    if (state == kAppend) (void)::ftruncate(slot.fd, slot.length);
  }
  errno = saved_errno;
}

ScopedSignalBlock::ScopedSignalBlock() {
  const sigset_t set = CleanedSignals();
  ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

ScopedSignalBlock::~ScopedSignalBlock() {
  ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace vk
