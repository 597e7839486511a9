// Runs one program and writes its wall time and peak resident memory, for
// bench/dos/compare_dos.py. A child's peak counts the memory of the process
// it was forked from (the kernel keeps the larger figure across exec), so
// the programs are started from this small one, not from Python.
//
// Usage: vk_measure_run FIGURES_FILE PROGRAM [ARGUMENT...]
// FIGURES_FILE gets "SECONDS PEAK_KB EXIT_STATUS"; the program's standard
// streams are this one's.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: vk_measure_run FIGURES_FILE PROGRAM [ARGUMENT...]\n");
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return 1;
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  std::FILE* figures = std::fopen(argv[1], "w");
  if (figures == nullptr) return 1;
  const int exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::fprintf(figures, "%.6f %ld %d\n", wall.count(), usage.ru_maxrss, exit_status);
  return std::fclose(figures) == 0 ? 0 : 1;
}
