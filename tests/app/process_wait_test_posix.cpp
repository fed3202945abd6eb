/*
 * Forks real children to check that `waitForProcess` returns after they end and reaps them. Since
 * a reaped child can't be waited for again, its exit code has to come from `readWaitedExitCode`,
 * which the other tests call after the wait.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "app/process_wait_posix.h"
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

// A child that ends with `code`, or by SIGKILL for a negative one.
pid_t startChild(int code) {
  pid_t child = fork();
  if (child == 0) {
    if (code < 0) raise(SIGKILL);
    // `_exit` ends the forked copy without running the test program's exit handlers or flushing
    // its copied output buffers.
    _exit(code);
  }
  return child;
}

TEST(ProcessWait, KeepsTheExitCodeOfTheWaitedChild) {
  for (int code : {0, 3, 255}) {
    const pid_t child = startChild(code);
    ASSERT_GT(child, 0);
    waitForProcess(child);
    // No exit code can be 1000, so a value that was never written would show.
    uint32_t read = 1000;
    EXPECT_TRUE(readWaitedExitCode(child, &read)) << code;
    EXPECT_EQ(read, static_cast<uint32_t>(code));
  }
}

TEST(ProcessWait, NoExitCodeForAKilledChildOrAnotherProcess) {
  const pid_t exited = startChild(4);
  ASSERT_GT(exited, 0);
  waitForProcess(exited);
  uint32_t read = 1000;
  EXPECT_FALSE(readWaitedExitCode(exited + 1, &read));
  EXPECT_FALSE(readWaitedExitCode(0, &read));

  const pid_t killed = startChild(-1);
  ASSERT_GT(killed, 0);
  waitForProcess(killed);
  EXPECT_FALSE(readWaitedExitCode(killed, &read));
  EXPECT_FALSE(readWaitedExitCode(exited, &read)) << "the status of an earlier wait";
  EXPECT_EQ(read, 1000u);
}

}  // namespace

}  // namespace vek
