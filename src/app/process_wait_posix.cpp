#include "app/process_wait.h"

#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>

namespace vek {

void waitForProcess(ProcessHandle process) {
  int status;
  while (waitpid(static_cast<pid_t>(process), &status, 0) < 0 && errno == EINTR) {
  }
}

void closeProcess(ProcessHandle) {}

}  // namespace vek
