/*
 * Checks that holders of pools from acquirePool do not share one and that releasing a pool leaves
 * the others working. Tasks count themselves in an atomic owned by the caller, so waitAll has to
 * return before that counter is read or destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "base/thread_pool.h"

namespace vek {

namespace {

// Runs on several pool threads at once, so the increment must be atomic.
void count(void* argument) { static_cast<std::atomic<int>*>(argument)->fetch_add(1); }

// Runs `tasks` tasks on `pool` and returns how many ran.
int runBatch(ThreadPool* pool, int tasks) {
  std::atomic<int> ran{0};
  for (int i = 0; i < tasks; ++i) pool->addTask(count, &ran);
  pool->waitAll();
  return ran.load();
}

TEST(PoolRegistryTest, SecondHolderGetsItsOwnPool) {
  ThreadPool* first = acquirePool();
  ThreadPool* second = acquirePool();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->maxThreads(), 32u);
  EXPECT_EQ(second->maxThreads(), 32u);
  EXPECT_EQ(runBatch(first, 10), 10);
  EXPECT_EQ(runBatch(second, 10), 10);

  releasePool(second);
  EXPECT_EQ(runBatch(first, 10), 10) << "releasing the second pool disturbed the first";

  // The first pool is still held here, so the third must be a different one.
  ThreadPool* third = acquirePool();
  EXPECT_NE(third, first);
  EXPECT_EQ(runBatch(third, 10), 10);
  releasePool(first);
  EXPECT_EQ(runBatch(third, 10), 10) << "releasing the first pool disturbed the third";
  releasePool(third);
  releasePool(nullptr);
}

TEST(PoolRegistryTest, AfterEveryReleaseAPoolIsStillHandedOut) {
  for (int round = 0; round < 3; ++round) {
    ThreadPool* pool = acquirePool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(runBatch(pool, 5), 5) << "round " << round;
    releasePool(pool);
  }
}

// Several threads acquire, use and release pools at once.
struct Borrower {
  std::atomic<int> ran{0};
};

void borrowAndRun(void* argument) {
  auto* borrower = static_cast<Borrower*>(argument);
  ThreadPool* pool = acquirePool();
  for (int i = 0; i < 8; ++i) pool->addTask(count, &borrower->ran);
  // All tasks must be finished before the pool is given back.
  pool->waitAll();
  releasePool(pool);
}

TEST(PoolRegistryTest, ThreadsAcquireAndReleaseAtTheSameTime) {
  ThreadPool outer(4);
  std::vector<Borrower> borrowers(4);
  for (int round = 0; round < 3; ++round) {
    // The vector is not resized while tasks run, so the borrower addresses stay valid.
    for (Borrower& borrower : borrowers) outer.addTask(borrowAndRun, &borrower);
    outer.waitAll();
  }
  // Three rounds of 8 tasks make 24 for each borrower.
  for (const Borrower& borrower : borrowers) EXPECT_EQ(borrower.ran.load(), 24);
}

}  // namespace

}  // namespace vek
