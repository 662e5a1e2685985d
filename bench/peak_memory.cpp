// lumeno-peak-memory OUT PROGRAM [ARGS...]: runs PROGRAM and writes its peak resident set
// size in KiB to OUT. A process's peak includes what it held before exec, so the program
// must be started from something small: this, rather than the runner script itself.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: lumeno-peak-memory OUT PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  const pid_t child = ::fork();
  if (child < 0) return 125;
  if (child == 0) {
    ::execv(argv[2], argv + 2);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  while (::wait4(child, &status, 0, &usage) < 0) {
  }
  if (std::FILE* out = std::fopen(argv[1], "w")) {
    std::fprintf(out, "%ld\n", usage.ru_maxrss);
    std::fclose(out);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
