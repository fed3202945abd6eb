#include "base/pool_primitives.h"

#include <windows.h>

#include <new>

#include "base/error_state.h"

namespace vek {

namespace {

// CreateThread gets no flags, so this is the stack committed at the start; the reservation comes
// from the executable's header.
constexpr SIZE_T kThreadStackSize = 65536;

// What every thread of a pool runs; set before the first thread starts.
struct ThreadStart {
  PoolPrimitives::ThreadEntry entry;
  void* argument;
};

// Adapts the plain entry function to the signature and calling convention that CreateThread
// requires.
DWORD WINAPI threadStart(void* start) {
  const auto* what = static_cast<const ThreadStart*>(start);
  what->entry(what->argument);
  return 0;
}

// Every wait of the pool goes through here; a failed wait is fatal.
void waitForHandle(HANDLE handle) {
  if (WaitForSingleObject(handle, INFINITE) == WAIT_FAILED) {
    // Read before printing, since later system calls may replace the thread's last error.
    const int error = static_cast<int>(GetLastError());
    printMessage(u"\nWaitForMultipleObjects error %d, GetLastError %d", -1, error);
    raiseError(ExitFatalError);
  }
}

}  // namespace

struct PoolPrimitives::Objects {
  HANDLE tasks;
  HANDLE done;
  CRITICAL_SECTION lock;
  HANDLE threads[kMaxThreads];
  uint32_t threadCount;
  ThreadStart start;
};

// The empty braces zero the structure, so threadCount starts at 0 and startThread recognises the
// first thread.
PoolPrimitives::PoolPrimitives() : objects_(new (std::nothrow) Objects{}) {
  if (objects_ == nullptr) failOutOfMemory();
  objects_->tasks = CreateSemaphoreW(nullptr, 0, kMaxThreads, nullptr);
  // The two TRUE arguments mean manual reset and initially signalled: waitDone passes until a
  // batch resets the event.
  objects_->done = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  if (objects_->tasks == nullptr || objects_->done == nullptr) {
    // The destructor does not run when a constructor throws, so whatever was created is released
    // here before the error is raised.
    if (objects_->tasks != nullptr) CloseHandle(objects_->tasks);
    if (objects_->done != nullptr) CloseHandle(objects_->done);
    delete objects_;
    printMessage(u"\nThread pool initialization failed.");
    raiseError(ExitFatalError);
  }
  InitializeCriticalSection(&objects_->lock);
}

PoolPrimitives::~PoolPrimitives() {
  DeleteCriticalSection(&objects_->lock);
  CloseHandle(objects_->tasks);
  CloseHandle(objects_->done);
  delete objects_;
}

void PoolPrimitives::startThread(ThreadEntry entry, void* argument) {
  // The same for every thread of the pool; written before the first one
  // starts and never again while they run.
  if (objects_->threadCount == 0) objects_->start = ThreadStart{entry, argument};
  HANDLE thread = CreateThread(nullptr, kThreadStackSize, threadStart, &objects_->start, 0, nullptr);
  if (thread == nullptr) {
    printMessage(u"CreateThread failed");
    raiseError(ExitFatalError);
  }
  // ThreadPool limits its threads to kMaxThreads, which keeps this index inside the array.
  objects_->threads[objects_->threadCount++] = thread;
}

void PoolPrimitives::joinThreads() {
  while (objects_->threadCount != 0) {
    HANDLE thread = objects_->threads[objects_->threadCount - 1];
    waitForHandle(thread);
    CloseHandle(thread);
    // Lowered only after the handle is closed, so if a wait raises midway, the count still covers
    // just the threads not yet joined.
    --objects_->threadCount;
  }
}

uint32_t PoolPrimitives::threadCount() const { return objects_->threadCount; }

void PoolPrimitives::releaseTasks(uint32_t count) {
  ReleaseSemaphore(objects_->tasks, static_cast<LONG>(count), nullptr);
}

void PoolPrimitives::waitForTask() { waitForHandle(objects_->tasks); }

void PoolPrimitives::resetDone() { ResetEvent(objects_->done); }
// The event stays signalled after a waiter passes, so a batch that finishes before waitDone is
// called is not missed.
void PoolPrimitives::setDone() { SetEvent(objects_->done); }
void PoolPrimitives::waitDone() { waitForHandle(objects_->done); }

void PoolPrimitives::lock() { EnterCriticalSection(&objects_->lock); }
void PoolPrimitives::unlock() { LeaveCriticalSection(&objects_->lock); }

void PoolPrimitives::yieldProcessor() { SwitchToThread(); }

namespace {

// Initialised during static construction, before anything can ask for a pool.
class RegistryLock {
 public:
  RegistryLock() { InitializeCriticalSection(&section_); }
  ~RegistryLock() { DeleteCriticalSection(&section_); }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;
  CRITICAL_SECTION* get() { return &section_; }

 private:
  CRITICAL_SECTION section_;
};

RegistryLock registryLock;

}  // namespace

void lockPoolRegistry() { EnterCriticalSection(registryLock.get()); }
void unlockPoolRegistry() { LeaveCriticalSection(registryLock.get()); }

uint64_t processAffinityMask() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 0;
  // A mask of 0xF0000000F becomes 0xF, from which threadCountFromMask gets four threads. If no low
  // bit is set, the result is 0 and it settles on one.
  return static_cast<uint64_t>(process) & 0xFFFFFFFFu;
}

}  // namespace vek
