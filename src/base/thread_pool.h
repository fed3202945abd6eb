#pragma once
#include <cstdint>

#include "base/pool_primitives.h"

namespace vek {

// A task: a plain function and its argument. Tasks of one batch must not
// depend on each other and must not queue further tasks.
using PoolTask = void (*)(void* argument);

// A fixed set of worker threads that run batches of independent tasks for
// one owning thread. Only the owner calls addTask and waitAll.
//
// All maxThreads workers are created on the first addTask, whatever the
// processor count (the number of tasks in a batch decides how many work at
// once), and are reused for every later batch.
//
// An error raised in a task (a VEK_EXIT value, or std::bad_alloc) does not
// end the worker: the pool keeps the first one, lets the rest of the batch
// finish, and waitAll raises it on the owner's thread (a VEK_EXIT again
// through raiseError, an allocation failure through failOutOfMemory).
// Tasks should let an allocation failure throw std::bad_alloc rather than
// call failOutOfMemory: that shows its message from the worker, and the
// user interface belongs to the owner's thread.
class ThreadPool {
 public:
  static constexpr uint32_t kMaxThreads = PoolPrimitives::kMaxThreads;
  static constexpr uint32_t kRingSize = 32;

  // maxThreads is limited to 32; 0 means 1.
  explicit ThreadPool(uint32_t maxThreads);
  // Tasks still queued and never waited for are dropped, not run: their
  // owner has unwound past them.
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Queues a task; it does not start yet. A started batch is waited for
  // first, and so are the queued tasks when the ring is full (31 waiting).
  void addTask(PoolTask task, void* argument);
  // Starts the queued tasks as one batch and returns at once, so that the
  // owner can work meanwhile; a batch started before is waited for first.
  void start();
  // Starts the queued tasks and returns when the started batch has
  // finished; returns at once when nothing is queued or running.
  void waitAll();
  // Waits for a started batch like waitAll but drops its error: for an
  // owner that unwinds past the batch and must not throw again.
  void finishQuietly();
  // Whether no started batch is still running, without waiting: the
  // owner may then start the next one, or waitAll to hear of its errors,
  // at once.
  bool batchFinished();
  // For an owner that waits on its tasks' work without blocking.
  static void yieldProcessor() { PoolPrimitives::yieldProcessor(); }

  uint32_t maxThreads() const { return maxThreads_; }

 private:
  struct Slot {
    PoolTask task;
    void* argument;
  };
  static void workerEntry(void* pool);
  void workerLoop();
  void runTask(const Slot& slot);
  void createThreads();
  uint32_t queuedCount();
  void raiseTaskError();

  uint32_t maxThreads_;
  Slot ring_[kRingSize] = {};
  uint32_t writeIndex_ = 0;
  // Guarded by the primitives' lock, like the fields below.
  uint32_t readIndex_ = 0;
  uint32_t unfinished_ = 0;
  bool stop_ = false;
  // Owner's side only: a batch has been started and not yet waited for.
  bool running_ = false;
  enum TaskError : uint8_t { NoTaskError, TaskRaised, TaskOutOfMemory };
  TaskError taskError_ = NoTaskError;
  uint32_t taskErrorCode_ = 0;
  PoolPrimitives primitives_;
};

// Hands out a pool for one user until releasePool: the shared pool when no
// one holds it, otherwise a new private pool. Both have 32 threads. Any
// thread may call these.
ThreadPool* acquirePool();
// A private pool is destroyed at once, the shared one when its holder
// releases it. A null pool is ignored.
void releasePool(ThreadPool* pool);

// How many threads the process may run at once: the set bits of the
// affinity mask, 1 when it is empty or unreadable, at most 32.
uint32_t defaultThreadCount();
// The same rule for a given mask.
uint32_t threadCountFromMask(uint64_t mask);

}  // namespace vek
