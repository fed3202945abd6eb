#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../archive/archive_fixture.h"
#include "base/error_state.h"
#include "extract/file_finisher.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

// Writing more than a pipe holds into a named pipe stops the finishing
// thread until the test reads it: the thread is then busy for as long as
// the test wants.
constexpr size_t kPipeBytes = 256 << 10;

// Files the finisher could not make new, by serial; made here as any file,
// or the run ends as a Cancel would end it.
class RecordingMaker : public LateFileMaker {
 public:
  bool makeLate(NewFile& file, DiskFile& into) override {
    late.push_back(file.serial);
    if (cancel) raiseError(ExitUserBreak);
    return into.create(file.path, file.createFlags);
  }
  std::vector<uint64_t> late;
  bool cancel = false;
};

void readAll(const fs::path& pipe) {
  const int fd = ::open(pipe.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::vector<char> buffer(kPipeBytes);
  size_t got = 0;
  while (got < kPipeBytes) {
    const ssize_t n = ::read(fd, buffer.data(), kPipeBytes - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  EXPECT_EQ(got, kPipeBytes);
}

class FileFinisherOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(mkfifo(scratch.path("first.pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(scratch.path("second.pipe").c_str(), 0600), 0);
  }
  void TearDown() override { errorState.code = ExitSuccess; }
  void hold(const std::string& bytes) {
    GrowArray<uint8_t>& held = finisher.heldBytes();
    held.resize(bytes.size());
    std::memcpy(held.data(), bytes.data(), bytes.size());
  }
  // A file handed to the finisher to be made new.
  void finishNew(const std::string& name, const std::string& bytes) {
    NewFile file;
    const std::u16string path = widePath(scratch.path(name));
    std::memcpy(file.path, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    file.serial = ++serial;
    hold(bytes);
    finisher.finishNew(file, times, false, 0);
  }
  void finishPipe(const char* name) {
    pipes.emplace_back(new DiskFile);
    const std::u16string path = widePath(scratch.path(name));
    ASSERT_TRUE(pipes.back()->open(path.c_str(), kOpenReadWrite));
    serial++;
    hold(std::string(kPipeBytes, 'p'));
    finisher.finish(*pipes.back(), times, false, 0, u"test.vek", path.c_str());
  }
  // Leaves the thread on the second pipe, with m.txt behind it in the same
  // batch: the first pipe holds it while the second pipe and m.txt wait,
  // and once it is read the next file hands them over together.
  void threadOnSecondPipeBeforeM(const std::string& m) {
    finishPipe("first.pipe");
    finishPipe("second.pipe");
    finishNew("m.txt", m);
    readAll(scratch.path("first.pipe"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finishNew("c.txt", "c");
  }
  // The second pipe is read after a while, long enough for the owner to
  // have done everything it would do meanwhile.
  std::thread readSecondPipeLater() {
    return std::thread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      readAll(scratch.path("second.pipe"));
    });
  }

  ScratchFolder scratch;
  RecordingMaker maker;
  TimeStamp times[3] = {};
  uint64_t serial = 0;
  std::vector<std::unique_ptr<DiskFile>> pipes;
  FileFinisher finisher{true, maker};
};

TEST_F(FileFinisherOrder, AFileOfTheSameNameWaitsForTheThreadsFileBeforeIt) {
  threadOnSecondPipeBeforeM("first");
  std::thread reader = readSecondPipeLater();
  // A full batch while the thread is busy: its m.txt must not be made
  // before the thread's.
  finishNew("m.txt", "second");
  const uint64_t secondM = serial;
  for (int i = 0; i < 15; i++) finishNew("n" + std::to_string(i), "n");
  finisher.drain();
  reader.join();
  EXPECT_EQ(maker.late, std::vector<uint64_t>{secondM});
  EXPECT_EQ(readFile(scratch.path("m.txt")), "second");
  EXPECT_TRUE(fs::exists(scratch.path("n14")));
}

TEST_F(FileFinisherOrder, FilesMadeAheadOfAQuestionThatEndsTheRunAreTakenBack) {
  scratch.write("m.txt", "old");
  threadOnSecondPipeBeforeM("new");
  std::thread reader = readSecondPipeLater();
  // Made here while the thread waits on the pipe, before m.txt's question.
  for (int i = 0; i < 16; i++) finishNew("n" + std::to_string(i), "n");
  maker.cancel = true;
  EXPECT_THROW(finisher.drain(), VEK_EXIT);
  reader.join();
  finisher.drainQuietly();
  EXPECT_EQ(readFile(scratch.path("m.txt")), "old");
  EXPECT_FALSE(fs::exists(scratch.path("c.txt")));
  for (int i = 0; i < 16; i++) EXPECT_FALSE(fs::exists(scratch.path("n" + std::to_string(i)))) << i;
}

}  // namespace

}  // namespace vek
