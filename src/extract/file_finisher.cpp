#include "extract/file_finisher.h"

#include <cstring>
#include <utility>

#include "base/error_state.h"
#include "base/path_names.h"
#include "base/thread_pool.h"
#include "base/wide_text.h"
#include "io/file_system.h"

namespace vek {

struct FileFinisher::FinishJob {
  DiskFile file;
  bool makeNew = false;  // `made` tells how to make it
  size_t start = 0;  // its bytes in the batch's bytes
  size_t size = 0;
  int64_t offset = 0;  // where they go in the file
  TimeStamp times[3];
  bool setAttributes = false;
  uint32_t attributes = 0;
  Step failed = StepDone;
  NewFile made;
};

FileFinisher::Batch::Batch() : jobs(new FinishJob[kBatchFiles]) {}

FileFinisher::Batch::~Batch() = default;

FileFinisher::FileFinisher(bool threaded, LateFileMaker& maker) : maker_(maker) {
  if (threaded) pool_ = std::make_unique<ThreadPool>(1);
}

FileFinisher::~FileFinisher() { drainQuietly(); }

void FileFinisher::writeHeld(DiskFile& file) {
  // The piece before is written first: the file's position is then this
  // thread's to read.
  waitRunning();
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
  FinishJob& job = addJob(times, setAttributes, attributes);
  job.file.takeOver(file);
  job.makeNew = false;
  job.offset = job.file.tell();
  copyBounded(job.made.archiveName, archiveName, kPathSize);
  copyBounded(job.made.path, path, kPathSize);
  if (!pool_ || pending().full()) startPending();
}

void FileFinisher::finishNew(const NewFile& file, const TimeStamp* times, bool setAttributes, uint32_t attributes) {
  FinishJob& job = addJob(times, setAttributes, attributes);
  job.makeNew = true;
  job.offset = 0;
  job.made = file;
  if (!pool_ || pending().full()) startPending();
}

// A job for the held bytes, in the pending batch.
FileFinisher::FinishJob& FileFinisher::addJob(const TimeStamp* times, bool setAttributes, uint32_t attributes) {
  Batch& batch = pending();
  FinishJob& job = batch.jobs[batch.count++];
  job.start = batch.bytes.size();
  job.size = spare_.size();
  batch.bytes.grow(job.size);
  if (job.size != 0) std::memcpy(batch.bytes.data() + job.start, spare_.data(), job.size);
  spare_.resize(0);
  for (int i = 0; i < 3; i++) job.times[i] = times[i];
  job.setAttributes = setAttributes;
  job.attributes = attributes;
  job.failed = StepDone;
  return job;
}

void FileFinisher::drain() {
  // Asked while a file is completed here: what came before it is done,
  // and nothing after it has started.
  if (completing_) return;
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
  // Files still waiting are whole: they are finished, unless they come
  // after a file whose completion raised the error.
  if (!completing_) runBatch(pending());
  completing_ = false;
  clear(pending());
}

bool FileFinisher::holdsFileIn(const char16_t* folder) {
  const size_t length = wideLength(folder);
  for (Batch* batch : {&running(), &pending()}) {
    for (uint32_t i = 0; i < batch->count; i++) {
      const char16_t* path = batch->jobs[i].made.path;
      const size_t pathLength = wideLength(path);
      const bool below = pathLength > length && isPathSeparator(path[length]);
      if ((below || pathLength == length) && std::memcmp(path, folder, length * sizeof(char16_t)) == 0) return true;
    }
  }
  return false;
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
  bool stopped = false;
  for (uint32_t i = 0; i < batch.count; i++) {
    FinishJob& job = batch.jobs[i];
    job.failed = stopped ? StepNotRun : finishSteps(job, batch.bytes.data() + job.start);
    stopped = stopped || job.failed == StepCreate;
  }
  if (stopped) {
    batch.pieceFailed = batch.pieceFile != nullptr;
  } else if (batch.pieceFile != nullptr) {
    batch.pieceFile->setReportErrors(false);
    batch.pieceFailed = !batch.pieceFile->write(batch.piece.data(), batch.piece.size());
    batch.pieceFile->setReportErrors(true);
  }
}

FileFinisher::Step FileFinisher::finishSteps(FinishJob& job, const uint8_t* bytes) {
  DiskFile& file = job.file;
  if (job.makeNew && !file.create(job.made.path, job.made.createFlags | kCreateNew)) return StepCreate;
  file.setReportErrors(false);
  const bool written = file.write(bytes, job.size);
  file.setReportErrors(true);
  if (!written) return StepWrite;
  file.setTimes(job.times[0], job.times[1], job.times[2]);
  file.setReportErrors(false);
  if (!file.close()) return StepClose;
  if (job.setAttributes && !vek::setAttributes(job.made.path, job.attributes)) return StepAttributes;
  return StepDone;
}

// A file that could not be made new is made as any file, a write is
// retried as the user decides, a failed close ends the run, failed
// attributes are reported.
void FileFinisher::completeHere(Batch& batch) {
  completing_ = true;
  for (uint32_t i = 0; i < batch.count; i++) {
    FinishJob& job = batch.jobs[i];
    if (job.failed == StepNotRun) job.failed = finishSteps(job, batch.bytes.data() + job.start);
    switch (job.failed) {
      case StepCreate:
        if (!maker_.makeLate(job.made, job.file)) break;
        [[fallthrough]];
      case StepWrite:
        job.file.seek(job.offset, SeekBegin);
        job.file.write(batch.bytes.data() + job.start, job.size);
        job.file.setTimes(job.times[0], job.times[1], job.times[2]);
        job.file.close();
        if (job.setAttributes && !vek::setAttributes(job.made.path, job.attributes)) {
          showMessage(MsgAttributesFailed, job.made.archiveName, job.made.path);
        }
        break;
      case StepClose:
        failCloseError(job.made.path);
      case StepAttributes:
        showMessage(MsgAttributesFailed, job.made.archiveName, job.made.path);
        break;
      case StepNotRun:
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
  completing_ = false;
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

HeldFileSink::HeldFileSink(DiskFile& file, FileFinisher& finisher, int64_t presize, std::function<bool()> open)
    : file_(file), finisher_(finisher), presize_(presize), open_(std::move(open)) {
  finisher_.heldBytes().resize(0);
}

HeldFileSink::~HeldFileSink() {
  if (writing_) finisher_.drainQuietly();
}

void HeldFileSink::writeUnpacked(const uint8_t* source, size_t count) {
  if (dropping_) return;
  GrowArray<uint8_t>& held = finisher_.heldBytes();
  const size_t at = held.size();
  held.grow(count);
  if (count > 0) std::memcpy(held.data() + at, source, count);
  if (held.size() < kPieceSize || !ensureOpen()) return;
  presizeOnce();
  writing_ = true;
  finisher_.writeHeld(file_);
}

bool HeldFileSink::ensureOpen() {
  if (open_) {
    const std::function<bool()> open = std::move(open_);
    open_ = nullptr;
    if (!open()) {
      dropping_ = true;
      finisher_.heldBytes().resize(0);
    }
  }
  return !dropping_;
}

void HeldFileSink::waitForPieces() {
  if (!writing_) return;
  finisher_.drain();
  writing_ = false;
}

void HeldFileSink::writeAllHere() {
  if (!ensureOpen()) return;
  finisher_.drain();
  writing_ = false;
  presizeOnce();
  GrowArray<uint8_t>& held = finisher_.heldBytes();
  file_.write(held.data(), held.size());
  held.resize(0);
}

void HeldFileSink::finish(const NewFile& file, const TimeStamp* times, bool setAttributes, uint32_t attributes) {
  if (file_.isOpen()) {
    finisher_.finish(file_, times, setAttributes, attributes, file.archiveName, file.path);
  } else {
    finisher_.finishNew(file, times, setAttributes, attributes);
  }
  open_ = nullptr;
  writing_ = false;
}

void HeldFileSink::presizeOnce() {
  if (presize_ < 0) return;
  file_.truncateAndRewind(presize_);
  presize_ = -1;
}

}  // namespace vek
