#pragma once
#include <cstdint>
#include <memory>

#include "base/grow_array.h"
#include "base/path_names.h"
#include "base/time_stamp.h"
#include "decode/byte_stream.h"
#include "io/disk_file.h"

namespace vek {

class ThreadPool;

// Writes and finishes extracted files on a thread of its own while the
// next ones are decoded: writes the bytes held for a file, and at its end
// sets its times, closes it and sets its attributes. Creating files, and
// every decision made by looking at the disk, stay with the extraction,
// which calls `drain` before any decision that a file in hand could
// change. What fails on the thread is done again on the owner's thread,
// with the usual questions and messages.
//
// Small files are handed over a few at a time: a hand-over costs about as
// much as finishing one. Without a thread (one processor) every job is
// done at once.
class FileFinisher {
 public:
  explicit FileFinisher(bool threaded);
  // Waits for the work in hand; files that could not be finished are
  // deleted, those waiting to be handed over are finished.
  ~FileFinisher();
  FileFinisher(const FileFinisher&) = delete;
  FileFinisher& operator=(const FileFinisher&) = delete;

  // Where bytes for the file being written are held.
  GrowArray<uint8_t>& heldBytes() { return spare_; }

  // Writes the held bytes to `file` where it stands; the file must stay
  // open and untouched until the next call.
  void writeHeld(DiskFile& file);
  // Takes over `file` to write the held bytes to it and finish it. `path`
  // names it for attributes and messages.
  void finish(DiskFile& file, const TimeStamp* times, bool setAttributes, uint32_t attributes,
              const char16_t* archiveName, const char16_t* path);
  // Returns when all work is done: before the disk is looked at for a
  // decision a file in hand could change, and before the run ends.
  void drain();
  // The same for an owner that unwinds: failed work is left undone.
  void drainQuietly();

 private:
  static constexpr uint32_t kBatchFiles = 16;
  static constexpr size_t kBatchBytes = 1 << 20;

  enum Step : uint8_t { StepWrite, StepClose, StepAttributes, StepDone };
  struct FinishJob;
  // Files to finish, their bytes one after the other, and a piece of the
  // file being written. One batch runs while the next one fills.
  struct Batch {
    Batch();
    ~Batch();
    std::unique_ptr<FinishJob[]> jobs;
    uint32_t count = 0;
    GrowArray<uint8_t> bytes;
    DiskFile* pieceFile = nullptr;
    int64_t pieceOffset = 0;
    GrowArray<uint8_t> piece;
    bool pieceFailed = false;
    bool full() const { return count == kBatchFiles || bytes.size() >= kBatchBytes; }
    bool empty() const { return count == 0 && pieceFile == nullptr; }
  };

  Batch& pending() { return batches_[pending_]; }
  Batch& running() { return batches_[1 - pending_]; }
  // Waits for the running batch, then starts the pending one.
  void startPending();
  void waitRunning();
  static void batchTask(void* batch);
  static void runBatch(Batch& batch);
  // Reports nothing; the step that failed, or StepDone.
  static Step finishSteps(FinishJob& job, const uint8_t* bytes);
  // The failed work of a batch again, with the reports of the owner's
  // thread.
  static void completeHere(Batch& batch);
  // Empties a batch; a file that failed work left open is deleted.
  static void clear(Batch& batch);

  std::unique_ptr<ThreadPool> pool_;
  bool busy_ = false;  // the running batch runs on the thread
  Batch batches_[2];
  uint32_t pending_ = 0;
  GrowArray<uint8_t> spare_;
};

// Unpacked bytes for an output file, held in pieces that the finisher
// writes while the next are decoded. Before the first piece is written
// the file is sized to `presize` when that is not negative.
class HeldFileSink : public ByteSink {
 public:
  static constexpr size_t kPieceSize = 1 << 20;

  HeldFileSink(DiskFile& file, FileFinisher& finisher, int64_t presize);
  // Waits for a piece still being written: the file may be deleted next.
  ~HeldFileSink();
  HeldFileSink(const HeldFileSink&) = delete;
  HeldFileSink& operator=(const HeldFileSink&) = delete;

  void writeUnpacked(const uint8_t* source, size_t count) override;
  // Writes everything here and now, with the usual reports.
  void writeAllHere();
  // Hands the file with the rest of its bytes to the finisher.
  void finish(const TimeStamp* times, bool setAttributes, uint32_t attributes, const char16_t* archiveName,
              const char16_t* path);

 private:
  void presizeOnce();

  DiskFile& file_;
  FileFinisher& finisher_;
  int64_t presize_;
  bool writing_ = false;  // a piece of this file is in the finisher's hands
};

}  // namespace vek
