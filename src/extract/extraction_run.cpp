/*
 * Walks the listed archives twice, first adding up their sizes for progress, then extracting them
 * one by one. For each archive the per-archive state is reset, headers are handed to processEntry
 * until it returns false, and the finisher is drained so that no file is still held when the next
 * archive starts. A password typed by the user lives in the shared options and is cleared between
 * archives.
 */
#include "extract/extraction_run.h"

#include <algorithm>

#include "archive/archive_reader.h"
#include "archive/extract_options.h"
#include "archive/volume_name.h"
#include "base/error_state.h"
#include "base/path_names.h"
#include "base/user_interface.h"
#include "base/wide_text.h"
#include "decode/decoder.h"
#include "io/file_finder.h"
#include "io/system_time.h"

namespace vek {

namespace {

// More threads than this do not make decoding faster.
constexpr uint32_t kMaxDecodeThreads = 8;

}  // namespace

ExtractionRun::ExtractionRun(ExtractOptions& options)
    : options_(options), decoder_(std::make_unique<Decoder>()), finisher_(options.threadCount > 1, *this) {
  // The cap applies to the decoder alone: 16 requested threads give it 8, while 2 stay 2. The
  // finisher only looks at whether more than one was asked for.
  decoder_->threadCount = std::min(options_.threadCount, kMaxDecodeThreads);
}

// Defined here because the header only declares Decoder, and unique_ptr needs the complete type to
// delete it.
ExtractionRun::~ExtractionRun() = default;

void ExtractionRun::run() {
  passwordCancelled_ = false;
  stream_.setCommandLetter(options_.commandLetter);
  FoundFile found;
  options_.archives.rewind();
  while (const char16_t* name = options_.archives.next()) {
    if (findOne(name, &found)) stream_.addToAllVolumes(static_cast<int64_t>(found.size));
  }
  options_.archives.rewind();
  char16_t name[kPathSize];
  while (options_.archives.nextCopy(name, kPathSize)) {
    // A password typed for one archive is asked again for the next.
    if (options_.passwordPrompted) forgetPassword();
    extractArchive(name);
    if (findOne(name, &found)) stream_.addToDoneVolumes(static_cast<int64_t>(found.size));
  }
  if (options_.passwordPrompted) forgetPassword();
  // A run the user stopped before its first file ends as cancelled, not as
  // one that found nothing.
  UserInterface* ui = userInterface();
  if (ui != nullptr && ui->isCancelled()) return;
  if (extractedCount_ == 0 && options_.commandLetter != u'I' && errorState.code != ExitBadPassword) {
    // A cancelled password prompt silences the message, but the exit code below is recorded either
    // way.
    if (!passwordCancelled_) showMessage(MsgNothingToExtract, archiveName_, archiveName_);
    recordError(ExitNothingExtracted);
  }
}

void ExtractionRun::extractArchive(const char16_t* name) {
  copyBounded(archiveName_, name, kPathSize);
  ArchiveReader archive(&options_);
  if (!archive.file().openWithReport(name)) return;
  if (!archive.locateStart(true)) {
    if (hasExtension(name, u"vek")) recordError(ExitWarning);
    return;
  }
  if (archive.stopReading) return;
  if (archive.volume) addFollowingVolumes(name, !archive.newNumbering);
  stream_.startArchive(archive.file().length());
  // Starts again for each archive, unlike extractedCount_, which run() checks once for the whole
  // list.
  matchedCount_ = 0;
  lastFileOk_ = false;
  solidChainOk_ = false;
  allMasksExact_ = true;
  startTime_ = currentSystemTime();
  const char16_t letter = options_.commandLetter;
  if (letter == u'T' || letter == u'I') options_.testMode = 1;
  if (letter != u'I') {
    if (UserInterface* ui = userInterface()) ui->announceArchive(name, !options_.testMode);
  }
  while (processEntry(archive, archive.nextHeader())) {
  }
  // Waits for files still held or being written, so their failures are reported before the next
  // archive begins.
  finisher_.drain();
}

// Progress runs over the whole set: the volumes that follow `first`, as
// far as they are there now.
void ExtractionRun::addFollowingVolumes(const char16_t* first, bool extensionScheme) {
  char16_t name[kPathSize];
  char16_t previous[kPathSize];
  copyBounded(name, first, kPathSize);
  FoundFile found;
  for (;;) {
    copyBounded(previous, name, kPathSize);
    nextVolumeName(name, kPathSize, extensionScheme);
    // A name that nextVolumeName left unchanged would be found and counted forever, so it ends the
    // loop just as a missing volume does.
    if (sameText(name, previous) || !findOne(name, &found)) return;
    stream_.addToAllVolumes(static_cast<int64_t>(found.size));
  }
}

void ExtractionRun::forgetPassword() {
  options_.runPassword.clear();
  options_.passwordSet = 0;
}

bool ExtractionRun::askEntryPassword(const EntryRecord& entry) {
  if (options_.passwordSet) return true;
  UserInterface* ui = userInterface();
  if (ui != nullptr && ui->askPassword(PasswordForEntry, entry.name, options_.runPassword) &&
      options_.runPassword.isSet()) {
    // Later entries then pass without a prompt, until run() sees passwordPrompted and forgets the
    // password before the next archive.
    options_.passwordSet = 1;
    options_.passwordPrompted = 1;
    return true;
  }
  showMessage(MsgCountOnly, nullptr, nullptr);
  showMessage(MsgWrongPassword, archiveName_, entry.name);
  return false;
}

}  // namespace vek
