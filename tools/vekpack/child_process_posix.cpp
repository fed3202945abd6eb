#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "child_process.h"
#include "pack_error.h"
#include "system_error_text.h"

extern char** environ;

namespace vek::pack {

namespace {

// Closes both ends of a pipe on every path.
struct Pipe {
  int ends[2] = {-1, -1};
  ~Pipe() {
    for (int end : ends) {
      if (end >= 0) close(end);
    }
  }
  void closeEnd(int which) {
    close(ends[which]);
    ends[which] = -1;
  }
};

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

std::string drain(int fd) {
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return output;
    output.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace

ChildResult runChild(const std::vector<std::string>& arguments) {
  Pipe pipe;
  if (pipe2(pipe.ends, O_CLOEXEC) != 0) throw PackError("cannot make a pipe: " + lastSystemErrorText());
  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), pipe.ends[1], 1);
  posix_spawn_file_actions_adddup2(actions.get(), pipe.ends[1], 2);

  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], actions.get(), nullptr, argv.data(), environ);
  ChildResult result;
  if (error == ENOENT) return result;
  if (error != 0) {
    errno = error;
    throw PackError("cannot start " + arguments[0] + ": " + lastSystemErrorText());
  }
  result.started = true;
  pipe.closeEnd(1);
  result.output = drain(pipe.ends[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw PackError("cannot wait for " + arguments[0] + ": " + lastSystemErrorText());
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace vek::pack
