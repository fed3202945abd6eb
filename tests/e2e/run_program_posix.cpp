#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "run_program.h"

namespace vek {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

// Feeds `input` to the child (closing `inFd` once it is all written or the
// child stops reading) and collects its output until the output ends. False
// when the deadline comes first.
bool exchange(int inFd, int outFd, const std::string& input, std::string& output, Clock::time_point deadline) {
  size_t written = 0;
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  }
  bool ended = false;
  while (!ended) {
    const int wait = millisecondsUntil(deadline);
    if (wait == 0) break;
    // poll skips the input's entry once its descriptor is -1.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
    const int ready = poll(fds, 2, wait);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    if (fds[1].revents != 0) {
      const ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if (written == input.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        close(inFd);
        inFd = -1;
      }
    }
    if (fds[0].revents != 0) {
      char buffer[4096];
      const ssize_t got = read(outFd, buffer, sizeof buffer);
      if (got > 0) output.append(buffer, static_cast<size_t>(got));
      ended = got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN);
    }
  }
  if (inFd >= 0) close(inFd);
  return ended;
}

// Waits for the child's end until the deadline; false when it is still
// running then.
bool reap(pid_t child, Clock::time_point deadline, int& status) {
  for (;;) {
    if (waitpid(child, &status, WNOHANG) == child) return true;
    if (Clock::now() >= deadline) return false;
    usleep(10000);
  }
}

}  // namespace

ProgramResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const std::string& input,
                         std::chrono::seconds timeout) {
  ProgramResult result;
  int toChild[2];
  int fromChild[2];
  if (pipe(toChild) != 0) return result;
  if (pipe(fromChild) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return result;
  }
  std::vector<std::string> texts = {program.string()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  const auto deadline = Clock::now() + timeout;
  pid_t child = fork();
  if (child == 0) {
    // Its own process group, so that a timeout ends whatever it started too.
    setpgid(0, 0);
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    dup2(fromChild[1], STDERR_FILENO);
    close(toChild[0]);
    close(toChild[1]);
    close(fromChild[0]);
    close(fromChild[1]);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  if (child < 0) {
    close(toChild[1]);
    close(fromChild[0]);
    return result;
  }
  // Set from both sides: whichever runs first, the group exists before a kill.
  setpgid(child, child);
  // A child that ends before reading everything must not kill the test.
  signal(SIGPIPE, SIG_IGN);
  fcntl(toChild[1], F_SETFL, O_NONBLOCK);
  const bool outputEnded = exchange(toChild[1], fromChild[0], input, result.output, deadline);
  close(fromChild[0]);
  int status = 0;
  if (!outputEnded || !reap(child, deadline, status)) {
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    result.output += timeoutNote(timeout);
    return result;
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

// A process's exit status keeps the low 8 bits of the code.
int exitStatusOf(uint32_t code) { return static_cast<int>(code & 0xFF); }

}  // namespace vek
