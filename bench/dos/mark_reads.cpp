// What reading each file's hidden mark costs a tree walk like DIR /S /B's,
// and what threads reading the marks side by side would save.
//
//   vk_mark_reads TREE [ROUNDS]
//
// Walks TREE once to gather its plain files (getdents64 through open
// directories, as the DOS layer walks), then times, each round in turn: the
// walk alone; one getxattrat of user.DOSATTRIB per file relative to its
// directory, as the layer reads them; and the same reads shared by 1, 3, 7
// and 14 extra threads. Prints the medians, and what the cheapest calls cost
// on this host for scale. A benchmark, not a test: the layer itself reads
// the marks in its one thread.

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

#if defined(SYS_getxattrat)
constexpr long kGetXattrAt = SYS_getxattrat;
#else
constexpr long kGetXattrAt = 464;  // x86-64, arm64, riscv
#endif

struct XattrArgs {
  std::uint64_t value;
  std::uint32_t size;
  std::uint32_t flags;
};

constexpr const char* kMark = "user.DOSATTRIB";

long ReadMark(int directory, const char* name) {
  char value[256];
  XattrArgs args{reinterpret_cast<std::uintptr_t>(value), sizeof value, 0};
  return syscall(kGetXattrAt, directory, name, 0, kMark, &args, sizeof args);
}

struct File {
  int directory;
  std::string name;
};

// Every plain file below `directory`; subdirectories stay open, as the
// files are read relative to them.
void Walk(int directory, std::vector<File>* files) {
  alignas(8) char buffer[1 << 15];
  std::vector<std::string> below;
  while (true) {
    const long got = syscall(SYS_getdents64, directory, buffer, sizeof buffer);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (entry->d_type == DT_DIR) below.push_back(name);
      if (files != nullptr && entry->d_type == DT_REG) files->push_back({directory, name});
    }
  }
  for (const std::string& name : below) {
    const int sub = openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (sub < 0) continue;
    Walk(sub, files);
    if (files == nullptr) close(sub);
  }
}

double Milliseconds(Clock::duration time) {
  return std::chrono::duration<double, std::milli>(time).count();
}

// The marks of `files` read by the calling thread and `extra` more.
double ReadAll(const std::vector<File>& files, int extra) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++)
      ReadMark(files[i].directory, files[i].name.c_str());
  };
  const Clock::time_point start = Clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < extra; ++i) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  return Milliseconds(Clock::now() - start);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <typename Call>
double NanosecondsPerCall(Call call) {
  constexpr int kCalls = 1'000'000;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kCalls; ++i) call();
  return Milliseconds(Clock::now() - start) * 1e6 / kCalls;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vk_mark_reads TREE [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  // Every directory of the tree stays open while its files are read.
  rlimit handles{};
  if (getrlimit(RLIMIT_NOFILE, &handles) == 0) {
    handles.rlim_cur = handles.rlim_max;
    setrlimit(RLIMIT_NOFILE, &handles);
  }
  const int root = open(argv[1], O_RDONLY | O_DIRECTORY);
  if (root < 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<File> files;
  Walk(root, &files);
  if (files.empty()) {
    std::fprintf(stderr, "%s: no files\n", argv[1]);
    return 1;
  }
  const std::vector<int> extras = {0, 1, 3, 7, 14};
  std::vector<double> walks;
  std::vector<std::vector<double>> reads(extras.size());
  for (int round = 0; round < rounds; ++round) {
    const int again = open(argv[1], O_RDONLY | O_DIRECTORY);
    const Clock::time_point start = Clock::now();
    Walk(again, nullptr);
    walks.push_back(Milliseconds(Clock::now() - start));
    close(again);
    for (std::size_t i = 0; i < extras.size(); ++i) reads[i].push_back(ReadAll(files, extras[i]));
  }
  std::printf("%zu files, medians of %d rounds\n", files.size(), rounds);
  std::printf("walk alone                 %8.1f ms\n", Median(walks));
  for (std::size_t i = 0; i < extras.size(); ++i)
    std::printf("marks, %2d extra thread(s)  %8.1f ms\n", extras[i], Median(reads[i]));
  char value[256];
  std::printf("getppid                    %8.0f ns a call\n",
              NanosecondsPerCall([] { syscall(SYS_getppid); }));
  std::printf("fgetxattr of an open dir   %8.0f ns a call\n", NanosecondsPerCall([&] {
                syscall(SYS_fgetxattr, root, kMark, value, sizeof value);
              }));
  return 0;
}
