/*
 * Starts a program with posix_spawnp, collects its standard output through a pipe if asked, and
 * reports whether it exited with status 0. The output is read to its end before the wait, since a
 * child blocked on a full pipe would never exit.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include "run_tool.h"

extern char** environ;

namespace vek {

namespace {

void readAll(int fd, std::string& output) {
  char buffer[4096];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(got));
}

}  // namespace

bool runTool(std::vector<std::string> arguments, std::string* output) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int pipeEnds[2] = {-1, -1};
  // Close-on-exec keeps the original pipe ends out of the child; the copy dup2 makes as its
  // standard output does not carry the flag.
  if (output && pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  pid_t child;
  const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (output) {
    // The parent's write end must be closed before reading, or readAll would never see the end of
    // the output.
    close(pipeEnds[1]);
    if (started == 0) readAll(pipeEnds[0], *output);
    close(pipeEnds[0]);
  }
  if (started != 0) return false;
  int status;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string fileArgument(const char* path) {
  std::string file = path;
  if (!file.empty() && file[0] == '-') file = "./" + file;
  return file;
}

}  // namespace vek
