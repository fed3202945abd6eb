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
// next bytes are decoded: writes the bytes held for a file, and at its end
// sets its times, closes it and sets its attributes. Creating files, and
// every decision made by looking at the disk, stay with the extraction:
// one job is in hand at a time, and it is done before anything that could
// see it is decided (see `drain`). What fails on the thread is done again
// on the owner's thread, with the usual questions and messages.
//
// Without a thread (one processor) every job is done at once.
class FileFinisher {
 public:
  explicit FileFinisher(bool threaded);
  // A job still in hand is waited for; a file that could not be finished
  // is deleted.
  ~FileFinisher();
  FileFinisher(const FileFinisher&) = delete;
  FileFinisher& operator=(const FileFinisher&) = delete;

  // Where bytes for the file being written are held.
  GrowArray<uint8_t>& heldBytes() { return spare_; }

  // Writes the held bytes to `file` where it stands; the file must stay
  // open and untouched until the next call.
  void writeHeld(DiskFile& file);
  // Takes over `file`, writes the held bytes to it and finishes it. `path`
  // names it for attributes and messages.
  void finish(DiskFile& file, const TimeStamp* times, bool setAttributes, uint32_t attributes,
              const char16_t* archiveName, const char16_t* path);
  // Returns when the job in hand is done: before the disk is looked at for
  // a decision a file in hand could change, and before the run ends.
  void drain();
  // The same for an owner that unwinds: a failed job is left undone.
  void drainQuietly();

 private:
  enum Step : uint8_t { StepWrite, StepClose, StepAttributes, StepDone };

  void start(DiskFile& target);
  static void jobTask(void* finisher);
  // Runs the job's steps, reporting nothing; the step that failed, or
  // StepDone.
  Step runSteps();
  void completeHere(Step failed);
  // Deletes a file that a failed job left open.
  void discardUnfinished();

  std::unique_ptr<ThreadPool> pool_;
  bool busy_ = false;
  Step failed_ = StepDone;
  // The job: bytes for `target_` at `offset_`, then, for a finish, the
  // rest of the steps on file_.
  DiskFile* target_ = nullptr;
  int64_t offset_ = 0;
  bool finishing_ = false;
  GrowArray<uint8_t> held_;
  GrowArray<uint8_t> spare_;
  DiskFile file_;
  TimeStamp times_[3];
  bool setAttributes_ = false;
  uint32_t attributes_ = 0;
  char16_t archiveName_[kPathSize] = {};
  char16_t path_[kPathSize] = {};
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
