#include "extract/file_finisher.h"

#include <cstring>
#include <utility>

#include "base/error_state.h"
#include "base/thread_pool.h"
#include "base/wide_text.h"
#include "io/file_system.h"

namespace vek {

struct FileFinisher::FinishJob {
  DiskFile file;
  size_t start = 0;  // its bytes in the batch's bytes
  size_t size = 0;
  int64_t offset = 0;  // where they go in the file
  TimeStamp times[3];
  bool setAttributes = false;
  uint32_t attributes = 0;
  Step failed = StepDone;
  char16_t archiveName[kPathSize] = {};
  char16_t path[kPathSize] = {};
};

FileFinisher::Batch::Batch() : jobs(new FinishJob[kBatchFiles]) {}

FileFinisher::Batch::~Batch() = default;

FileFinisher::FileFinisher(bool threaded) {
  if (threaded) pool_ = std::make_unique<ThreadPool>(1);
}

FileFinisher::~FileFinisher() { drainQuietly(); }

void FileFinisher::writeHeld(DiskFile& file) {
  Batch& batch = pending();
  std::swap(batch.piece, spare_);
  spare_.resize(0);
  batch.pieceFile = &file;
  batch.pieceOffset = file.tell();
  startPending();
}

void FileFinisher::finish(DiskFile& file, const TimeStamp* times, bool setAttributes, uint32_t attributes,
                          const char16_t* archiveName, const char16_t* path) {
  // The running batch may still write a piece through `file`.
  if (busy_ && running().pieceFile == &file) waitRunning();
  Batch& batch = pending();
  FinishJob& job = batch.jobs[batch.count++];
  job.file.takeOver(file);
  job.start = batch.bytes.size();
  job.size = spare_.size();
  batch.bytes.grow(job.size);
  if (job.size != 0) std::memcpy(batch.bytes.data() + job.start, spare_.data(), job.size);
  spare_.resize(0);
  job.offset = job.file.tell();
  for (int i = 0; i < 3; i++) job.times[i] = times[i];
  job.setAttributes = setAttributes;
  job.attributes = attributes;
  job.failed = StepDone;
  copyBounded(job.archiveName, archiveName, kPathSize);
  copyBounded(job.path, path, kPathSize);
  if (!pool_ || batch.full()) startPending();
}

void FileFinisher::drain() {
  startPending();
  waitRunning();
}

void FileFinisher::drainQuietly() {
  if (busy_) {
    pool_->finishQuietly();
    busy_ = false;
  }
  // Also what a raised report left of the batch that ran last.
  clear(running());
  // Files still waiting are whole: they are finished.
  runBatch(pending());
  clear(pending());
}

void FileFinisher::startPending() {
  waitRunning();
  Batch& batch = pending();
  if (batch.empty()) return;
  if (!pool_) {
    runBatch(batch);
    completeHere(batch);
    clear(batch);
    return;
  }
  // One thread runs the batch: its files are finished in order, and the
  // piece after them.
  busy_ = true;
  pool_->addTask(batchTask, &batch);
  pool_->start();
  pending_ = 1 - pending_;
}

void FileFinisher::waitRunning() {
  if (!busy_) return;
  pool_->waitAll();
  busy_ = false;
  Batch& batch = running();
  completeHere(batch);
  clear(batch);
}

void FileFinisher::batchTask(void* batch) { runBatch(*static_cast<Batch*>(batch)); }

void FileFinisher::runBatch(Batch& batch) {
  for (uint32_t i = 0; i < batch.count; i++) {
    batch.jobs[i].failed = finishSteps(batch.jobs[i], batch.bytes.data() + batch.jobs[i].start);
  }
  if (batch.pieceFile != nullptr) {
    batch.pieceFile->setReportErrors(false);
    batch.pieceFailed = !batch.pieceFile->write(batch.piece.data(), batch.piece.size());
    batch.pieceFile->setReportErrors(true);
  }
}

FileFinisher::Step FileFinisher::finishSteps(FinishJob& job, const uint8_t* bytes) {
  DiskFile& file = job.file;
  file.setReportErrors(false);
  const bool written = file.write(bytes, job.size);
  file.setReportErrors(true);
  if (!written) return StepWrite;
  file.setTimes(job.times[0], job.times[1], job.times[2]);
  file.setReportErrors(false);
  if (!file.close()) return StepClose;
  if (job.setAttributes && !vek::setAttributes(job.path, job.attributes)) return StepAttributes;
  return StepDone;
}

// A write is retried as the user decides, a failed close ends the run,
// failed attributes are reported.
void FileFinisher::completeHere(Batch& batch) {
  for (uint32_t i = 0; i < batch.count; i++) {
    FinishJob& job = batch.jobs[i];
    switch (job.failed) {
      case StepWrite:
        job.file.seek(job.offset, SeekBegin);
        job.file.write(batch.bytes.data() + job.start, job.size);
        job.file.setTimes(job.times[0], job.times[1], job.times[2]);
        job.file.close();
        if (job.setAttributes && !vek::setAttributes(job.path, job.attributes)) {
          showMessage(MsgAttributesFailed, job.archiveName, job.path);
        }
        break;
      case StepClose:
        failCloseError(job.path);
      case StepAttributes:
        showMessage(MsgAttributesFailed, job.archiveName, job.path);
        break;
      case StepDone:
        break;
    }
    job.failed = StepDone;
  }
  if (batch.pieceFailed) {
    batch.pieceFailed = false;
    batch.pieceFile->seek(batch.pieceOffset, SeekBegin);
    batch.pieceFile->write(batch.piece.data(), batch.piece.size());
  }
}

void FileFinisher::clear(Batch& batch) {
  for (uint32_t i = 0; i < batch.count; i++) {
    if (!batch.jobs[i].file.isOpen()) continue;
    DiskFile unfinished;
    unfinished.takeOver(batch.jobs[i].file);
  }
  batch.count = 0;
  batch.bytes.resize(0);
  batch.pieceFile = nullptr;
  batch.piece.resize(0);
  batch.pieceFailed = false;
}

HeldFileSink::HeldFileSink(DiskFile& file, FileFinisher& finisher, int64_t presize)
    : file_(file), finisher_(finisher), presize_(presize) {
  finisher_.heldBytes().resize(0);
}

HeldFileSink::~HeldFileSink() {
  if (writing_) finisher_.drainQuietly();
}

void HeldFileSink::writeUnpacked(const uint8_t* source, size_t count) {
  GrowArray<uint8_t>& held = finisher_.heldBytes();
  const size_t at = held.size();
  held.grow(count);
  if (count > 0) std::memcpy(held.data() + at, source, count);
  if (held.size() < kPieceSize) return;
  presizeOnce();
  writing_ = true;
  finisher_.writeHeld(file_);
}

void HeldFileSink::writeAllHere() {
  finisher_.drain();
  writing_ = false;
  presizeOnce();
  GrowArray<uint8_t>& held = finisher_.heldBytes();
  file_.write(held.data(), held.size());
  held.resize(0);
}

void HeldFileSink::finish(const TimeStamp* times, bool setAttributes, uint32_t attributes,
                          const char16_t* archiveName, const char16_t* path) {
  finisher_.finish(file_, times, setAttributes, attributes, archiveName, path);
  writing_ = false;
}

void HeldFileSink::presizeOnce() {
  if (presize_ < 0) return;
  file_.truncateAndRewind(presize_);
  presize_ = -1;
}

}  // namespace vek
