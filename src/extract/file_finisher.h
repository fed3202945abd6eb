#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/grow_array.h"
#include "base/path_names.h"
#include "base/time_stamp.h"
#include "decode/byte_stream.h"
#include "io/disk_file.h"

namespace vek {

class ThreadPool;

// A file handed to the finisher to be made, written and finished.
struct NewFile {
  char16_t path[kPathSize] = {};  // may be changed when it is made late
  char16_t entryName[kPathSize] = {};
  char16_t archiveName[kPathSize] = {};
  uint32_t createFlags = 0;
  uint64_t size = 0;
  TimeStamp mtime;
  bool solid = false;
  uint64_t serial = 0;  // the caller's count of files handed over
};

// Makes, on the owner's thread, a file the finisher could not make as a new
// one (something has its name, or a folder on the way is missing), asking
// and reporting as a first attempt would; false when it is not made.
class LateFileMaker {
 public:
  virtual bool makeLate(NewFile& file, DiskFile& into) = 0;

 protected:
  ~LateFileMaker() = default;
};

// Writes and finishes extracted files on a thread of its own while the
// next ones are decoded: makes a small file where nothing has its name
// yet, writes the bytes held for it, and at its end sets its times, closes
// it and sets its attributes. Every decision made by looking at the disk
// stays with the extraction, which calls `drain` before any decision that
// a file in hand could change. What fails on the thread is done again on
// the owner's thread, with the usual questions and messages.
//
// Small files are handed over a few at a time: a hand-over costs about as
// much as finishing one. Where the thread cannot keep up (a run of small
// files), the extraction finishes files of the next batch itself while the
// thread is busy, as long as no two files run side by side can be one. Without a thread (one processor) every job is
// done at once.
class FileFinisher {
 public:
  FileFinisher(bool threaded, LateFileMaker& maker);
  // Waits for the work in hand; files that could not be finished are
  // deleted, those waiting to be handed over are finished.
  ~FileFinisher();
  FileFinisher(const FileFinisher&) = delete;
  FileFinisher& operator=(const FileFinisher&) = delete;

  bool threaded() const { return pool_ != nullptr; }
  // Where bytes for the file being written are held.
  GrowArray<uint8_t>& heldBytes() { return spare_; }

  // Writes the held bytes to `file` where it stands; the file must stay
  // open and untouched until the next call.
  void writeHeld(DiskFile& file);
  // Takes over `file` to write the held bytes to it and finish it. `path`
  // names it for attributes and messages.
  void finish(DiskFile& file, const TimeStamp* times, bool setAttributes, uint32_t attributes,
              const char16_t* archiveName, const char16_t* path);
  // The same for a file not made yet, to be made as a new one first.
  void finishNew(const NewFile& file, const TimeStamp* times, bool setAttributes, uint32_t attributes);
  // Returns when all work is done: before the disk is looked at for a
  // decision a file in hand could change, and before the run ends.
  void drain();
  // The same for an owner that unwinds: failed work is left undone.
  void drainQuietly();
  // A file in hand has the name `folder` or lies below it.
  bool holdsFileIn(const char16_t* folder);

 private:
  static constexpr uint32_t kBatchFiles = 16;
  static constexpr size_t kBatchBytes = 1 << 20;

  // StepNotRun: a file before it in the batch could not be made new; it
  // waits for that one's question, as it would have without the thread.
  enum Step : uint8_t { StepCreate, StepWrite, StepClose, StepAttributes, StepNotRun, StepDone };
  struct FinishJob;
  // Files to finish, their bytes one after the other, and a piece of the
  // file being written. One batch runs on the thread while the next one
  // fills; when the thread is behind, the owner runs the next one itself
  // until the thread is free.
  struct Batch {
    Batch();
    ~Batch();
    std::unique_ptr<FinishJob[]> jobs;
    uint32_t count = 0;
    uint32_t ran = 0;      // jobs run, in order
    bool stopped = false;  // a file could not be made new: the rest wait
    std::atomic<bool> threadDone{false};  // the thread has run it
    GrowArray<uint8_t> bytes;
    DiskFile* pieceFile = nullptr;
    int64_t pieceOffset = 0;
    GrowArray<uint8_t> piece;
    bool pieceFailed = false;
    bool full() const { return count == kBatchFiles || bytes.size() >= kBatchBytes; }
    bool empty() const { return count == 0 && pieceFile == nullptr; }
  };

  // Hands the pending batch on: to the thread once the batch before is
  // done, or to the owner while the thread is still busy with it.
  void startPending();
  bool handOverNow() const;
  // Waits for the batch on the thread and completes it, then the one the
  // owner ran after it.
  void waitRunning();
  // Runs the pending batch on the owner's thread while the thread runs the
  // one before, when neither can change what the other does.
  bool runPendingHere();
  static bool independent(const Batch& later, const Batch& earlier);
  static void batchTask(void* batch);
  // Runs the next job, or the rest and the piece.
  static void runNext(Batch& batch);
  static void runBatch(Batch& batch);
  // Reports nothing; the step that failed, or StepDone.
  static Step finishSteps(FinishJob& job, const uint8_t* bytes);
  // The failed work of a batch again, with the reports of the owner's
  // thread.
  void completeHere(Batch& batch);
  FinishJob& addJob(const TimeStamp* times, bool setAttributes, uint32_t attributes);
  // Empties a batch; a file that failed work left open is deleted.
  static void clear(Batch& batch);
  // Deletes the files a batch made: they came after a file whose
  // completion ended the run.
  static void undo(Batch& batch);
  Batch* freeBatch();

  LateFileMaker& maker_;
  std::unique_ptr<ThreadPool> pool_;
  bool busy_ = false;  // the thread runs onThread_
  // Within completeHere: a raised error leaves the files after the one
  // being completed unmade, as they would have been without the thread.
  const Batch* completing_ = nullptr;  // the batch being completed
  Batch batches_[3];
  Batch* pending_ = &batches_[0];     // filling
  Batch* onThread_ = nullptr;         // handed to the thread, not completed yet
  Batch* ranHere_ = nullptr;          // run by the owner after onThread_, completed after it
  GrowArray<uint8_t> spare_;
};

// Unpacked bytes for an output file, held in pieces that the finisher
// writes while the next are decoded. A file not open yet when the first
// piece is to go out is opened by `open`; when that fails the bytes are
// dropped. Before the first piece is written the file is sized to
// `presize` when that is not negative.
class HeldFileSink : public ByteSink {
 public:
  static constexpr size_t kPieceSize = 1 << 20;

  HeldFileSink(DiskFile& file, FileFinisher& finisher, int64_t presize, std::function<bool()> open);
  // Waits for a piece still being written, reporting nothing: the file
  // may be deleted next.
  ~HeldFileSink();
  HeldFileSink(const HeldFileSink&) = delete;
  HeldFileSink& operator=(const HeldFileSink&) = delete;

  void writeUnpacked(const uint8_t* source, size_t count) override;
  // Opens the file when it is not open yet; false when it cannot be, and
  // the bytes are then dropped.
  bool ensureOpen();
  // The bytes are dropped: the file could not be opened.
  bool dropped() const { return dropping_; }
  // Writes everything here and now, with the usual reports.
  void writeAllHere();
  // Returns when the pieces handed over are written, with the usual
  // reports: for a file that goes without being finished.
  void waitForPieces();
  // Hands the file with the rest of its bytes to the finisher; `file` says
  // how to make it when it is not open yet.
  void finish(const NewFile& file, const TimeStamp* times, bool setAttributes, uint32_t attributes);

 private:
  void presizeOnce();

  DiskFile& file_;
  FileFinisher& finisher_;
  int64_t presize_;
  std::function<bool()> open_;  // empty once the file is open or dropped
  bool dropping_ = false;
  bool writing_ = false;  // a piece of this file is in the finisher's hands
};

}  // namespace vek
