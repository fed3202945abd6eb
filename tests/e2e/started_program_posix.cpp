/*
 * Runs a program as a child in its own process group, with input prepared beforehand and output
 * sent to a file. If the pipe, the write, the open or the fork fails, started_ stays false and the
 * other methods signal and wait for nothing. The child is reaped in running() alone, which wait()
 * polls and the destructor reaches through wait().
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "../vekpack/scratch_folder.h"
#include "started_program.h"

namespace vek {

namespace {

void applyLimit(int resource, uint64_t bytes) {
  if (bytes == 0) return;
  const rlimit limit = {static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  setrlimit(resource, &limit);
}

}  // namespace

std::string limitsUnsupported(const ProgramLimits&) { return ""; }

StartedProgram::StartedProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                               const std::filesystem::path& folder, const std::filesystem::path& outputFile,
                               const std::string& input, const ProgramLimits& limits)
    : outputFile_(outputFile) {
  std::vector<std::string> texts = {program.string()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  // These pointers lead into the strings of `texts`, which must stay unchanged until execv.
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  // The answers are few: the pipe holds them all, so they are written
  // before the child starts and need no feeding.
  int toChild[2];
  if (pipe(toChild) != 0) return;
  if (!input.empty() && write(toChild[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    close(toChild[0]);
    close(toChild[1]);
    return;
  }
  // Closed before the fork, so that no write end stays open and the child meets the end of input
  // after the answers.
  close(toChild[1]);
  const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (output < 0) {
    close(toChild[0]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // Set here and again in the parent: whichever runs first, the group exists before kill()
    // signals it.
    setpgid(0, 0);
    dup2(toChild[0], STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    // A write past the file-size limit must fail, not end the program.
    if (limits.fileSize != 0) signal(SIGXFSZ, SIG_IGN);
    applyLimit(RLIMIT_FSIZE, limits.fileSize);
    applyLimit(RLIMIT_AS, limits.addressSpace);
    // A failure from here on shows as exit code 126 or 127, with started() still true.
    if (chdir(folder.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(toChild[0]);
  close(output);
  if (pid_ < 0) return;
  setpgid(pid_, pid_);
  started_ = true;
}

StartedProgram::~StartedProgram() {
  if (started_ && !ended_) {
    kill();
    wait();
  }
}

bool StartedProgram::running() {
  if (!started_ || ended_) return false;
  int status = 0;
  // Success reaps the child, so ended_ must then bar further signals: the system may reuse the id.
  // After death by signal exitCode_ stays -1.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  ended_ = true;
  if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
  return false;
}

bool StartedProgram::interrupt() { return started_ && !ended_ && ::kill(pid_, SIGINT) == 0; }

void StartedProgram::kill() {
  // The negative id reaches the whole group, including children the program left in it.
  if (started_ && !ended_) ::kill(-pid_, SIGKILL);
}

ProgramResult StartedProgram::wait(std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool timedOut = false;
  while (running()) {
    // Kills once, then keeps polling until the child is reaped.
    if (std::chrono::steady_clock::now() >= deadline && !timedOut) {
      timedOut = true;
      kill();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ProgramResult result;
  result.exitCode = timedOut ? -1 : exitCode_;
  if (started_) result.output = readFile(outputFile_);
  if (timedOut) result.output += timeoutNote(timeout);
  return result;
}

}  // namespace vek
