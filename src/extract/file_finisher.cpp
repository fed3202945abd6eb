#include "extract/file_finisher.h"

#include <cstring>
#include <utility>

#include "base/error_state.h"
#include "base/thread_pool.h"
#include "base/wide_text.h"
#include "io/file_system.h"

namespace vek {

FileFinisher::FileFinisher(bool threaded) {
  if (threaded) pool_ = std::make_unique<ThreadPool>(1);
}

FileFinisher::~FileFinisher() { drainQuietly(); }

void FileFinisher::writeHeld(DiskFile& file) {
  drain();
  finishing_ = false;
  start(file);
}

void FileFinisher::finish(DiskFile& file, const TimeStamp* times, bool setAttributes, uint32_t attributes,
                          const char16_t* archiveName, const char16_t* path) {
  drain();
  discardUnfinished();
  file_.takeOver(file);
  finishing_ = true;
  for (int i = 0; i < 3; i++) times_[i] = times[i];
  setAttributes_ = setAttributes;
  attributes_ = attributes;
  copyBounded(archiveName_, archiveName, kPathSize);
  copyBounded(path_, path, kPathSize);
  start(file_);
}

void FileFinisher::start(DiskFile& target) {
  std::swap(held_, spare_);
  spare_.resize(0);
  target_ = &target;
  offset_ = target.tell();
  if (!pool_) {
    completeHere(runSteps());
    return;
  }
  busy_ = true;
  pool_->addTask(jobTask, this);
  pool_->start();
}

void FileFinisher::drain() {
  if (!busy_) return;
  pool_->waitAll();
  busy_ = false;
  completeHere(failed_);
}

void FileFinisher::drainQuietly() {
  if (!busy_) return;
  pool_->finishQuietly();
  busy_ = false;
  discardUnfinished();
}

// A finished file is closed; one still open is what a failed job left.
void FileFinisher::discardUnfinished() {
  if (!file_.isOpen()) return;
  DiskFile unfinished;
  unfinished.takeOver(file_);
}

void FileFinisher::jobTask(void* finisher) {
  auto* self = static_cast<FileFinisher*>(finisher);
  self->failed_ = self->runSteps();
}

FileFinisher::Step FileFinisher::runSteps() {
  target_->setReportErrors(false);
  const bool written = target_->write(held_.data(), held_.size());
  target_->setReportErrors(true);
  if (!written) return StepWrite;
  if (!finishing_) return StepDone;
  file_.setTimes(times_[0], times_[1], times_[2]);
  file_.setReportErrors(false);
  if (!file_.close()) return StepClose;
  if (setAttributes_ && !vek::setAttributes(path_, attributes_)) return StepAttributes;
  return StepDone;
}

// The failed step again, now with the questions and messages of the
// owner's thread: a write is retried as the user decides, a failed close
// ends the run, failed attributes are reported.
void FileFinisher::completeHere(Step failed) {
  switch (failed) {
    case StepWrite:
      target_->seek(offset_, SeekBegin);
      target_->write(held_.data(), held_.size());
      if (!finishing_) return;
      file_.setTimes(times_[0], times_[1], times_[2]);
      file_.close();
      if (setAttributes_ && !vek::setAttributes(path_, attributes_)) {
        showMessage(MsgAttributesFailed, archiveName_, path_);
      }
      return;
    case StepClose:
      failCloseError(path_);
    case StepAttributes:
      showMessage(MsgAttributesFailed, archiveName_, path_);
      return;
    case StepDone:
      return;
  }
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
