#include "base/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <set>
#include <vector>

#include "base/error_state.h"
#include "recording_interface.h"
#include "test_thread.h"

namespace vek {

namespace {

// What one task saw. Written by a worker, read by the test after waitAll.
struct TaskRecord {
  // The atomic member makes a record impossible to copy or move. Vectors of records therefore get
  // their full size at construction, and the element pointers given to the pool stay valid.
  std::atomic<int> runs{0};
  uint64_t thread = 0;
};

void recordRun(void* argument) {
  auto* record = static_cast<TaskRecord*>(argument);
  record->thread = currentThreadId();
  record->runs.fetch_add(1);
}

int totalRuns(const std::vector<TaskRecord>& records) {
  int total = 0;
  for (const TaskRecord& record : records) total += record.runs.load();
  return total;
}

// A record whose task never ran still holds thread 0 and would count as one more thread, so this
// is meaningful only once every task has run.
std::set<uint64_t> threadsOf(const std::vector<TaskRecord>& records) {
  std::set<uint64_t> threads;
  for (const TaskRecord& record : records) threads.insert(record.thread);
  return threads;
}

TEST(ThreadPoolTest, WaitAllWithNothingQueuedReturnsAtOnce) {
  ThreadPool pool(ThreadPool::kMaxThreads);
  pool.waitAll();  // no threads yet

  TaskRecord record;
  pool.addTask(recordRun, &record);
  pool.waitAll();
  pool.waitAll();  // threads idle, ring empty again
  pool.waitAll();
  EXPECT_EQ(record.runs.load(), 1);
}

TEST(ThreadPoolTest, FullRingRunsTheQueuedTasksBeforeTakingMore) {
  ThreadPool pool(ThreadPool::kMaxThreads);
  std::vector<TaskRecord> records(40);
  for (int i = 0; i < 31; ++i) pool.addTask(recordRun, &records[i]);
  EXPECT_EQ(totalRuns(records), 0) << "tasks start only when waited for";

  // The ring already holds 31 tasks, so this call first runs all of them and then queues its own,
  // which is why record 31 still shows no run.
  pool.addTask(recordRun, &records[31]);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(records[i].runs.load(), 1) << "task " << i;
  EXPECT_EQ(records[31].runs.load(), 0);

  // These eight join task 31 in the ring. Nine tasks are then waiting, the total stays at 31, and
  // waitAll brings it to 40.
  for (int i = 32; i < 40; ++i) pool.addTask(recordRun, &records[i]);
  EXPECT_EQ(totalRuns(records), 31);
  pool.waitAll();
  for (int i = 0; i < 40; ++i) EXPECT_EQ(records[i].runs.load(), 1) << "task " << i;
}

// Each task of a batch waits until all of them have started, so a batch of
// n tasks needs n workers at once: neither a serial pool nor a few busy
// workers taking every task get it through.
struct Meeting {
  // One object serves one batch. The arrival count is never set back, so a second batch would
  // index past the end of the records.
  explicit Meeting(int tasks) : expected(tasks), records(tasks) {}
  const int expected;
  std::atomic<int> arrived{0};
  std::atomic<bool> gaveUp{false};  // so a serial pool fails once, not per task
  std::vector<TaskRecord> records;
};

// Each task takes its own record through fetch_add, then spins until the arrival count reaches the
// batch size. Only a task that sees everyone arrive counts a run, so a total below the batch size
// means that too few workers were active together.
void meet(void* argument) {
  auto* meeting = static_cast<Meeting*>(argument);
  TaskRecord& record = meeting->records[meeting->arrived.fetch_add(1)];
  record.thread = currentThreadId();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!meeting->gaveUp.load()) {
    if (meeting->arrived.load() == meeting->expected) {
      record.runs.fetch_add(1);
      return;
    }
    // After ten seconds the first task to notice releases all the others, and tasks that start
    // later skip the loop. A serial pool thus spends about 10 seconds on a batch of 31 instead of
    // 310.
    if (std::chrono::steady_clock::now() > deadline) meeting->gaveUp.store(true);
    yieldThread();
  }
}

// True when every task of the meeting met the others.
bool runMeeting(ThreadPool& pool, Meeting& meeting) {
  for (int i = 0; i < meeting.expected; ++i) pool.addTask(meet, &meeting);
  pool.waitAll();
  return totalRuns(meeting.records) == meeting.expected;
}

TEST(ThreadPoolTest, LaterBatchesReuseTheSameWorkers) {
  ThreadPool pool(ThreadPool::kMaxThreads);
  std::set<uint64_t> workers;
  // Every batch that succeeds occupies 31 different workers. With the same threads reused, the
  // union over three batches stays within the limit of 32, while fresh threads for each batch
  // could bring it to 93.
  for (int batch = 0; batch < 3; ++batch) {
    Meeting meeting(31);
    ASSERT_TRUE(runMeeting(pool, meeting)) << "batch " << batch;
    for (uint64_t thread : threadsOf(meeting.records)) workers.insert(thread);
  }
  EXPECT_LE(workers.size(), 32u) << "threads were created again for a later batch";
  EXPECT_EQ(workers.count(currentThreadId()), 0u) << "a task ran on the owner's thread";
}

// The limit is clamped at both ends: a request for 0 still gives one worker, and a request for
// 1000 gives 32.
struct LimitCase {
  uint32_t requested;
  int workers;
};

class ThreadLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(ThreadLimitTest, PoolRunsExactlyTheLimitedNumberOfWorkers) {
  const int workers = GetParam().workers;
  ThreadPool pool(GetParam().requested);
  std::vector<TaskRecord> records(31);
  for (TaskRecord& record : records) pool.addTask(recordRun, &record);
  pool.waitAll();
  EXPECT_EQ(totalRuns(records), 31);
  // This bounds the workers from above only, since one quick worker may take several tasks. The
  // meeting below supplies the lower bound.
  EXPECT_LE(threadsOf(records).size(), static_cast<size_t>(workers)) << "too many workers";

  // A batch holds at most 31 tasks: the most workers a meeting can show.
  Meeting meeting(workers < 31 ? workers : 31);
  EXPECT_TRUE(runMeeting(pool, meeting)) << "too few workers";
}

INSTANTIATE_TEST_SUITE_P(Limits, ThreadLimitTest,
                         testing::Values(LimitCase{0, 1}, LimitCase{1, 1}, LimitCase{2, 2},
                                         LimitCase{32, 32}, LimitCase{1000, 32}));

TEST(ThreadPoolTest, DestructionDropsTasksThatWereNeverWaitedFor) {
  // The records are declared outside the block so that they outlive the pool, whose destructor has
  // finished by the time they are read.
  std::vector<TaskRecord> records(4);
  {
    ThreadPool pool(ThreadPool::kMaxThreads);
    pool.addTask(recordRun, &records[0]);
    pool.waitAll();
    for (int i = 1; i < 4; ++i) pool.addTask(recordRun, &records[i]);
  }
  EXPECT_EQ(records[0].runs.load(), 1);
  EXPECT_EQ(totalRuns(records), 1);
}

// Errors raised inside tasks.

enum Failure { Succeed, Raise, FailOutOfMemory, ThrowBadAlloc };

struct FailingJob {
  TaskRecord record;
  Failure failure = Succeed;
};

void runFailingJob(void* argument) {
  auto* job = static_cast<FailingJob*>(argument);
  // The run is counted before the failure, so a failing task shows up as run just like a
  // successful one.
  job->record.runs.fetch_add(1);
  switch (job->failure) {
    case Succeed:
      return;
    case Raise:
      raiseError(ExitDataError);
    case FailOutOfMemory:
      failOutOfMemory();
    case ThrowBadAlloc:
      throw std::bad_alloc();
  }
}

// The `raised` code is expected both as the exception from waitAll and in errorState, and
// `linesShown` is the number of lines that reach the recording interface.
struct ErrorCase {
  const char* name;
  Failure failure;
  std::vector<int> failingTasks;
  VEK_EXIT raised;
  size_t linesShown;
};

class TaskErrorTest : public testing::TestWithParam<ErrorCase> {
 protected:
  void SetUp() override {
    errorState.code = ExitSuccess;
    setUserInterface(&sink);
  }
  void TearDown() override {
    // The interface is taken away before the fixture destroys `sink`, so no dangling pointer stays
    // installed for later tests.
    setUserInterface(nullptr);
    errorState.code = ExitSuccess;
  }
  RecordingInterface sink;
};

TEST_P(TaskErrorTest, ReachesTheOwnerAfterTheWholeBatch) {
  const ErrorCase& param = GetParam();
  ThreadPool pool(ThreadPool::kMaxThreads);
  std::vector<FailingJob> jobs(20);
  for (int index : param.failingTasks) jobs[index].failure = param.failure;
  for (FailingJob& job : jobs) pool.addTask(runFailingJob, &job);

  // Starts as success, so a waitAll that returns without throwing fails the comparison below.
  VEK_EXIT raised = ExitSuccess;
  try {
    pool.waitAll();
  } catch (VEK_EXIT code) {
    raised = code;
  }
  EXPECT_EQ(raised, param.raised);
  EXPECT_EQ(errorState.code, param.raised);
  EXPECT_EQ(sink.lines.size(), param.linesShown);
  // All 20 jobs must have run, even when task 0 is the one that fails: an error does not cut the
  // batch short.
  for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(jobs[i].record.runs.load(), 1) << "task " << i;

  // The error was handed over once; the pool keeps working.
  std::vector<FailingJob> next(5);
  for (FailingJob& job : next) pool.addTask(runFailingJob, &job);
  // The test leaves errorState.code alone after the first batch, so this also shows that an old
  // error does not make a later, successful batch throw.
  EXPECT_NO_THROW(pool.waitAll());
  for (FailingJob& job : next) EXPECT_EQ(job.record.runs.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TaskErrorTest,
    testing::Values(ErrorCase{"RaisedCode", Raise, {7}, ExitDataError, 0},
                    ErrorCase{"FailOutOfMemory", FailOutOfMemory, {0}, ExitOutOfMemory, 1},
                    // Reported once, by the owner, however many tasks failed.
                    ErrorCase{"BadAlloc", ThrowBadAlloc, {3, 4, 19}, ExitOutOfMemory, 1}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(ThreadPoolTest, ErrorInTheBatchStartedByAFullRingReachesAddTask) {
  errorState.code = ExitSuccess;
  ThreadPool pool(ThreadPool::kMaxThreads);
  std::vector<FailingJob> jobs(32);
  // Job 30 is the last of the 31 that fill the ring. Adding job 31 starts that batch, so the error
  // comes out of addTask and job 31 itself has not run.
  jobs[30].failure = ThrowBadAlloc;
  for (int i = 0; i < 31; ++i) pool.addTask(runFailingJob, &jobs[i]);
  VEK_EXIT raised = ExitSuccess;
  try {
    pool.addTask(runFailingJob, &jobs[31]);
  } catch (VEK_EXIT code) {
    raised = code;
  }
  EXPECT_EQ(raised, ExitOutOfMemory);
  EXPECT_EQ(jobs[31].record.runs.load(), 0);
  errorState.code = ExitSuccess;
}

// The task waits for a flag that only the owner sets after start: start
// must return while the batch still runs.
struct OwnerSignal {
  std::atomic<bool> set{false};
  std::atomic<bool> seen{false};
};

void waitForOwner(void* argument) {
  auto* signal = static_cast<OwnerSignal*>(argument);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!signal->set.load() && std::chrono::steady_clock::now() < giveUp) {
  }
  signal->seen = signal->set.load();
}

TEST(ThreadPoolTest, StartedBatchRunsWhileTheOwnerWorks) {
  ThreadPool pool(2);
  OwnerSignal signal;
  pool.addTask(waitForOwner, &signal);
  pool.start();
  signal.set = true;
  pool.waitAll();
  EXPECT_TRUE(signal.seen.load());
  pool.waitAll();  // nothing left to wait for
}

TEST(ThreadPoolTest, AddTaskAfterStartWaitsForTheStartedBatch) {
  ThreadPool pool(ThreadPool::kMaxThreads);
  std::vector<TaskRecord> records(4);
  for (int i = 0; i < 3; ++i) pool.addTask(recordRun, &records[i]);
  pool.start();
  pool.addTask(recordRun, &records[3]);
  EXPECT_EQ(totalRuns(records), 3) << "the started batch ends before the ring is written";
  pool.waitAll();
  EXPECT_EQ(totalRuns(records), 4);
}

TEST(ThreadPoolTest, FinishQuietlyWaitsAndDropsTheBatchError) {
  errorState.code = ExitSuccess;
  ThreadPool pool(ThreadPool::kMaxThreads);
  std::vector<FailingJob> jobs(6);
  jobs[2].failure = ThrowBadAlloc;
  for (FailingJob& job : jobs) pool.addTask(runFailingJob, &job);
  pool.start();
  EXPECT_NO_THROW(pool.finishQuietly());
  for (FailingJob& job : jobs) EXPECT_EQ(job.record.runs.load(), 1);

  FailingJob next;
  pool.addTask(runFailingJob, &next);
  EXPECT_NO_THROW(pool.waitAll()) << "the dropped error does not come back";
  EXPECT_EQ(next.record.runs.load(), 1);
  EXPECT_EQ(errorState.code, ExitSuccess);
}

}  // namespace

}  // namespace vek
