#pragma once
#include <cstdint>

namespace vek {

// The operating-system objects behind one ThreadPool: worker threads, a
// counting semaphore that hands out tasks, a manual-reset "batch done" event
// and a lock. Every failure to create or wait prints a message and raises
// ExitFatalError.
class PoolPrimitives {
 public:
  using ThreadEntry = void (*)(void* argument);
  static constexpr uint32_t kMaxThreads = 32;

  // Semaphore at 0 (at most kMaxThreads), event signalled, no threads.
  PoolPrimitives();
  // Closes the objects; the threads must have been joined.
  ~PoolPrimitives();
  PoolPrimitives(const PoolPrimitives&) = delete;
  PoolPrimitives& operator=(const PoolPrimitives&) = delete;

  // Starts one more thread running entry(argument).
  void startThread(ThreadEntry entry, void* argument);
  // Waits for every started thread to end and forgets it.
  void joinThreads();
  uint32_t threadCount() const;

  void releaseTasks(uint32_t count);
  void waitForTask();

  void resetDone();
  void setDone();
  void waitDone();

  void lock();
  void unlock();

  // Lets another thread that is ready to run have the processor.
  static void yieldProcessor();

 private:
  struct Objects;
  Objects* objects_;
};

// Guards the process-wide shared pool; usable from the start of the process.
void lockPoolRegistry();
void unlockPoolRegistry();

// The process affinity mask (Windows: only its low 32 bits), or 0 when it
// cannot be read.
uint64_t processAffinityMask();

}  // namespace vek
