#include "app/process_wait_posix.h"

#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>

namespace vek {

namespace {

// The wait reaps the child, after which its status cannot be asked for
// again; it is kept for readWaitedExitCode.
pid_t waitedChild = 0;
int waitedStatus = 0;

}  // namespace

void waitForProcess(ProcessHandle process) {
  const auto child = static_cast<pid_t>(process);
  int status;
  pid_t result;
  while ((result = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  if (result != child || child <= 0) return;
  waitedChild = child;
  waitedStatus = status;
}

bool readWaitedExitCode(ProcessHandle process, uint32_t* code) {
  if (process <= 0 || static_cast<pid_t>(process) != waitedChild || !WIFEXITED(waitedStatus)) return false;
  *code = static_cast<uint32_t>(WEXITSTATUS(waitedStatus));
  return true;
}

void closeProcess(ProcessHandle) {}

}  // namespace vek
