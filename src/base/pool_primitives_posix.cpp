#include "base/pool_primitives.h"

#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "base/error_state.h"

namespace vek {

// Threads get the platform's default stack: reserving it costs nothing here,
// and tasks may need more than a small fixed size.
struct PoolPrimitives::Objects {
  // Tasks waiting to be taken. Each released task wakes one sleeping
  // worker: the library's semaphore woke all 32 on every release, and on
  // two processors they crowded out the one that had work.
  std::mutex tasksLock;
  std::condition_variable taskReleased;
  uint32_t tasks = 0;
  std::mutex doneLock;
  std::condition_variable doneSet;
  bool done = true;
  std::mutex lock;
  std::thread threads[kMaxThreads];
  uint32_t threadCount = 0;
};

PoolPrimitives::PoolPrimitives() : objects_(new (std::nothrow) Objects) {
  if (objects_ == nullptr) failOutOfMemory();
}

// Destroying a std::thread that is still joinable terminates the process, hence the need for
// joinThreads first.
PoolPrimitives::~PoolPrimitives() { delete objects_; }

void PoolPrimitives::startThread(ThreadEntry entry, void* argument) {
  try {
    objects_->threads[objects_->threadCount] = std::thread(entry, argument);
  } catch (const std::system_error&) {
    printMessage(u"CreateThread failed");
    raiseError(ExitFatalError);
  }
  // Counted only after a successful start, so joinThreads never meets an empty thread object.
  ++objects_->threadCount;
}

// Blocks until the workers return, so they must first be told to stop and be woken from
// waitForTask.
void PoolPrimitives::joinThreads() {
  for (uint32_t i = 0; i < objects_->threadCount; ++i) objects_->threads[i].join();
  objects_->threadCount = 0;
}

uint32_t PoolPrimitives::threadCount() const { return objects_->threadCount; }

void PoolPrimitives::releaseTasks(uint32_t count) {
  {
    std::lock_guard<std::mutex> hold(objects_->tasksLock);
    objects_->tasks += count;
  }
  for (uint32_t i = 0; i < count; ++i) objects_->taskReleased.notify_one();
}

void PoolPrimitives::waitForTask() {
  std::unique_lock<std::mutex> hold(objects_->tasksLock);
  objects_->taskReleased.wait(hold, [this] { return objects_->tasks != 0; });
  --objects_->tasks;
}

void PoolPrimitives::resetDone() {
  std::lock_guard<std::mutex> hold(objects_->doneLock);
  objects_->done = false;
}

void PoolPrimitives::setDone() {
  {
    std::lock_guard<std::mutex> hold(objects_->doneLock);
    objects_->done = true;
  }
  objects_->doneSet.notify_all();
}

void PoolPrimitives::waitDone() {
  std::unique_lock<std::mutex> hold(objects_->doneLock);
  // The predicate returns at once if the batch has already finished and ignores spurious wake-ups.
  objects_->doneSet.wait(hold, [this] { return objects_->done; });
}

// This mutex is not recursive: a thread that holds it must not lock it again.
void PoolPrimitives::lock() { objects_->lock.lock(); }
void PoolPrimitives::unlock() { objects_->lock.unlock(); }

void PoolPrimitives::yieldProcessor() { sched_yield(); }

namespace {
std::mutex registryLock;
}  // namespace

void lockPoolRegistry() { registryLock.lock(); }
void unlockPoolRegistry() { registryLock.unlock(); }

// Which processors are allowed does not matter, only how many: the mask has
// one low bit per allowed processor.
uint64_t processAffinityMask() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  const int count = CPU_COUNT(&set);
  // Shifting a 64-bit value by 64 is undefined, so this case is separate. Four processors give 16
  // - 1 = 15, four low bits.
  if (count >= 64) return ~uint64_t{0};
  return (uint64_t{1} << count) - 1;
}

}  // namespace vek
