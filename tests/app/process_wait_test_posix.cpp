#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "app/process_wait.h"
#include "app_fixture.h"

namespace vek {

namespace {

TEST(ProcessWait, ReturnsOnceTheChildHasEnded) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    usleep(50000);
    _exit(0);
  }
  waitForProcess(child);
  // The child was reaped by the wait.
  EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace

}  // namespace vek
