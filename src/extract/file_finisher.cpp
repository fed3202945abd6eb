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
  bool madeHere = false;  // the run made the file: undo deletes it
  uint32_t nameKey = 0;
  NewFile made;
};

namespace {

// Names that may be one file's on some system hash alike: letters case
// folded, trailing dots and spaces dropped, every non-ASCII unit alike.
// Only the last part counts, so a folder's short alias cannot hide a match;
// a name with `~` may be a short alias itself, one with `:` a stream of
// another file: each matches every name.
constexpr uint32_t kAnyName = 0;

uint32_t nameKey(const char16_t* path) {
  const char16_t* name = path;
  for (const char16_t* at = path; *at != 0; at++) {
    if (isPathSeparator(*at)) name = at + 1;
  }
  const char16_t* end = name + wideLength(name);
  while (end > name && (end[-1] == u'.' || end[-1] == u' ')) end--;
  uint32_t hash = 2166136261u;
  for (const char16_t* at = name; at < end; at++) {
    char16_t c = *at;
    if (c == u'~' || c == u':') return kAnyName;
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (c >= 0x80) c = 0x80;
    hash = (hash ^ c) * 16777619u;
  }
  return hash | 1;
}

}  // namespace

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
  Batch& batch = *pending_;
  std::swap(batch.piece, spare_);
  spare_.resize(0);
  batch.pieceFile = &file;
  batch.pieceOffset = file.tell();
  startPending();
}

void FileFinisher::finish(DiskFile& file, const TimeStamp* times, bool setAttributes, uint32_t attributes,
                          const char16_t* archiveName, const char16_t* path) {
  // The running batch may still write a piece through `file`.
  if (busy_ && onThread_->pieceFile == &file) waitRunning();
  FinishJob& job = addJob(times, setAttributes, attributes);
  job.file.takeOver(file);
  job.makeNew = false;
  job.offset = job.file.tell();
  copyBounded(job.made.archiveName, archiveName, kPathSize);
  copyBounded(job.made.path, path, kPathSize);
  job.nameKey = nameKey(path);
  if (handOverNow()) startPending();
}

void FileFinisher::finishNew(const NewFile& file, const TimeStamp* times, bool setAttributes, uint32_t attributes) {
  FinishJob& job = addJob(times, setAttributes, attributes);
  job.makeNew = true;
  job.offset = 0;
  job.made = file;
  job.nameKey = nameKey(file.path);
  if (handOverNow()) startPending();
}

// A thread with nothing to do takes what there is; a busy one a full
// batch.
bool FileFinisher::handOverNow() const {
  if (!pool_ || pending_->full() || !busy_) return true;
  return onThread_->threadDone.load(std::memory_order_acquire);
}

// A job for the held bytes, in the pending batch.
FileFinisher::FinishJob& FileFinisher::addJob(const TimeStamp* times, bool setAttributes, uint32_t attributes) {
  Batch& batch = *pending_;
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
  job.madeHere = false;
  return job;
}

void FileFinisher::drain() {
  // Asked while a file is completed here: what came before it is done,
  // and nothing after it has started.
  if (completing_ != nullptr) return;
  startPending();
  waitRunning();
}

void FileFinisher::drainQuietly() {
  if (busy_) {
    pool_->finishQuietly();
    busy_ = false;
  }
  // Also what a raised report left of the batch that ran last.
  if (onThread_ != nullptr) clear(*onThread_);
  onThread_ = nullptr;
  // Files the owner made ahead of a batch whose completion raised come
  // after the file that ended the run: they are taken back.
  if (ranHere_ != nullptr) {
    if (completing_ != nullptr && completing_ != ranHere_) undo(*ranHere_);
    clear(*ranHere_);
    ranHere_ = nullptr;
  }
  if (completing_ != nullptr && completing_ != pending_) undo(*pending_);
  // Files still waiting are whole: they are finished, unless they come
  // after a file whose completion raised the error.
  if (completing_ == nullptr) runBatch(*pending_);
  completing_ = nullptr;
  clear(*pending_);
}

bool FileFinisher::holdsFileIn(const char16_t* folder) {
  const size_t length = wideLength(folder);
  for (const Batch* batch : {onThread_, ranHere_, pending_}) {
    if (batch == nullptr) continue;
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
  if (runPendingHere()) return;
  waitRunning();
  Batch& batch = *pending_;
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
  onThread_ = &batch;
  batch.threadDone.store(false, std::memory_order_relaxed);
  pool_->addTask(batchTask, &batch);
  pool_->start();
  pending_ = freeBatch();
}

// In a run of small files the thread is the slower: rather than wait for
// it, the owner finishes files of the pending batch itself until the
// thread is free, which then takes the rest. A batch the owner finishes
// whole waits for the completion of the one before: those reports still
// come first. False when the thread is to take the pending batch.
bool FileFinisher::runPendingHere() {
  Batch& batch = *pending_;
  if (!busy_ || ranHere_ != nullptr || batch.count == 0 || !independent(batch, *onThread_)) return false;
  while (batch.ran < batch.count && !batch.stopped) {
    if (onThread_->threadDone.load(std::memory_order_acquire)) return false;
    runNext(batch);
  }
  runBatch(batch);  // marks what waits behind a failed create
  ranHere_ = &batch;
  pending_ = freeBatch();
  return true;
}

// Files of two batches run side by side must be different files, or the
// later could take the name first; a piece is written where its file
// stands, which only the owner may move.
bool FileFinisher::independent(const Batch& later, const Batch& earlier) {
  if (later.pieceFile != nullptr || earlier.pieceFile != nullptr) return false;
  for (uint32_t i = 0; i < later.count; i++) {
    const uint32_t key = later.jobs[i].nameKey;
    if (key == kAnyName) return false;
    for (uint32_t j = 0; j < earlier.count; j++) {
      if (earlier.jobs[j].nameKey == key || earlier.jobs[j].nameKey == kAnyName) return false;
    }
  }
  return true;
}

FileFinisher::Batch* FileFinisher::freeBatch() {
  for (Batch& batch : batches_) {
    if (&batch != pending_ && &batch != onThread_ && &batch != ranHere_) return &batch;
  }
  return nullptr;  // not reached: three batches, at most three in use
}

void FileFinisher::waitRunning() {
  if (busy_) {
    pool_->waitAll();
    busy_ = false;
  }
  if (onThread_ != nullptr) {
    completeHere(*onThread_);
    clear(*onThread_);
    onThread_ = nullptr;
  }
  if (ranHere_ != nullptr) {
    completeHere(*ranHere_);
    clear(*ranHere_);
    ranHere_ = nullptr;
  }
}

void FileFinisher::batchTask(void* argument) {
  Batch& batch = *static_cast<Batch*>(argument);
  runBatch(batch);
  batch.threadDone.store(true, std::memory_order_release);
}

void FileFinisher::runNext(Batch& batch) {
  FinishJob& job = batch.jobs[batch.ran++];
  job.failed = batch.stopped ? StepNotRun : finishSteps(job, batch.bytes.data() + job.start);
  batch.stopped = batch.stopped || job.failed == StepCreate;
}

void FileFinisher::runBatch(Batch& batch) {
  while (batch.ran < batch.count) runNext(batch);
  if (batch.stopped) {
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
  job.madeHere = file.createdHere();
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
  completing_ = &batch;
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
  completing_ = nullptr;
}

void FileFinisher::undo(Batch& batch) {
  for (uint32_t i = 0; i < batch.count; i++) {
    FinishJob& job = batch.jobs[i];
    if (!job.madeHere || job.file.isOpen()) continue;  // an open one goes with clear
    deleteFile(job.made.path);
    job.madeHere = false;
  }
}

void FileFinisher::clear(Batch& batch) {
  for (uint32_t i = 0; i < batch.count; i++) {
    if (!batch.jobs[i].file.isOpen()) continue;
    DiskFile unfinished;
    unfinished.takeOver(batch.jobs[i].file);
  }
  batch.count = 0;
  batch.ran = 0;
  batch.stopped = false;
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
