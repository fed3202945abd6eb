#include "base/thread_pool.h"

#include <bit>
#include <new>

#include "base/error_state.h"

namespace vek {

namespace {

uint32_t limitThreads(uint32_t count) {
  if (count == 0) return 1;
  return count < ThreadPool::kMaxThreads ? count : ThreadPool::kMaxThreads;
}

}  // namespace

ThreadPool::ThreadPool(uint32_t maxThreads) : maxThreads_(limitThreads(maxThreads)) {}

ThreadPool::~ThreadPool() {
  // A batch still running uses its owner's data until it ends.
  finishQuietly();
  // Only the owner starts batches, so nothing else touches the ring now.
  writeIndex_ = readIndex_;
  primitives_.lock();
  stop_ = true;
  primitives_.unlock();
  try {
    const uint32_t threads = primitives_.threadCount();
    if (threads != 0) primitives_.releaseTasks(threads);
    primitives_.joinThreads();
  } catch (VEK_EXIT) {
    // The failed wait has been shown and recorded; a destructor cannot
    // pass it on.
  }
}

void ThreadPool::addTask(PoolTask task, void* argument) {
  if (primitives_.threadCount() == 0) createThreads();
  // The ring's slots are written only while no batch runs.
  if (running_ || queuedCount() == kRingSize - 1) waitAll();
  ring_[writeIndex_] = Slot{task, argument};
  writeIndex_ = (writeIndex_ + 1) % kRingSize;
}

void ThreadPool::start() {
  if (running_) waitAll();
  const uint32_t queued = queuedCount();
  if (queued == 0) return;
  primitives_.lock();
  unfinished_ = queued;
  primitives_.unlock();
  primitives_.resetDone();
  running_ = true;
  primitives_.releaseTasks(queued);
}

void ThreadPool::waitAll() {
  if (!running_) start();
  if (!running_) return;
  running_ = false;
  primitives_.waitDone();
  raiseTaskError();
}

void ThreadPool::finishQuietly() {
  if (!running_) return;
  running_ = false;
  try {
    primitives_.waitDone();
  } catch (VEK_EXIT) {
    // The failed wait has been shown and recorded already.
  }
  primitives_.lock();
  taskError_ = NoTaskError;
  primitives_.unlock();
}

bool ThreadPool::batchFinished() {
  if (!running_) return true;
  primitives_.lock();
  const bool finished = unfinished_ == 0;
  primitives_.unlock();
  return finished;
}

void ThreadPool::createThreads() {
  for (uint32_t i = 0; i < maxThreads_; ++i) primitives_.startThread(workerEntry, this);
}

uint32_t ThreadPool::queuedCount() {
  primitives_.lock();
  const uint32_t queued = (writeIndex_ - readIndex_) % kRingSize;
  primitives_.unlock();
  return queued;
}

void ThreadPool::workerEntry(void* pool) { static_cast<ThreadPool*>(pool)->workerLoop(); }

void ThreadPool::workerLoop() {
  for (;;) {
    primitives_.waitForTask();
    primitives_.lock();
    if (stop_) {
      primitives_.unlock();
      return;
    }
    const Slot slot = ring_[readIndex_];
    readIndex_ = (readIndex_ + 1) % kRingSize;
    primitives_.unlock();

    runTask(slot);

    primitives_.lock();
    if (--unfinished_ == 0) primitives_.setDone();
    primitives_.unlock();
  }
}

// An exception must not leave a worker thread: that would end the process.
// The first error of a batch waits here for the owner.
void ThreadPool::runTask(const Slot& slot) {
  TaskError error = NoTaskError;
  uint32_t code = 0;
  try {
    slot.task(slot.argument);
  } catch (VEK_EXIT raised) {
    error = TaskRaised;
    code = raised;
  } catch (const std::bad_alloc&) {
    error = TaskOutOfMemory;
  }
  if (error == NoTaskError) return;
  primitives_.lock();
  if (taskError_ == NoTaskError) {
    taskError_ = error;
    taskErrorCode_ = code;
  }
  primitives_.unlock();
}

void ThreadPool::raiseTaskError() {
  primitives_.lock();
  const TaskError error = taskError_;
  const uint32_t code = taskErrorCode_;
  taskError_ = NoTaskError;
  primitives_.unlock();
  if (error == TaskRaised) raiseError(static_cast<VEK_EXIT>(code));
  // Reported here, on the owner's thread, where the user interface lives.
  if (error == TaskOutOfMemory) failOutOfMemory();
}

namespace {

// Held by at most one user at a time; destroyed when that user releases it.
ThreadPool* sharedPool = nullptr;

class RegistryLock {
 public:
  RegistryLock() { lockPoolRegistry(); }
  ~RegistryLock() { unlockPoolRegistry(); }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;
};

}  // namespace

ThreadPool* acquirePool() {
  RegistryLock hold;
  if (sharedPool != nullptr) return new ThreadPool(ThreadPool::kMaxThreads);
  sharedPool = new ThreadPool(ThreadPool::kMaxThreads);
  return sharedPool;
}

void releasePool(ThreadPool* pool) {
  if (pool == nullptr) return;
  RegistryLock hold;
  if (pool == sharedPool) sharedPool = nullptr;
  delete pool;
}

uint32_t threadCountFromMask(uint64_t mask) {
  return limitThreads(static_cast<uint32_t>(std::popcount(mask)));
}

uint32_t defaultThreadCount() { return threadCountFromMask(processAffinityMask()); }

}  // namespace vek
