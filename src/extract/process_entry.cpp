// The decisions for one header of an extraction run.
#include <cstring>
#include <functional>
#include <utility>

#include "archive/archive_reader.h"
#include "archive/entry_unpacker.h"
#include "archive/extract_options.h"
#include "archive/output_sinks.h"
#include "archive/volume_switch.h"
#include "base/archived_name.h"
#include "base/error_state.h"
#include "base/safe_path.h"
#include "base/user_interface.h"
#include "base/wide_text.h"
#include "base/wildcard.h"
#include "crypt/cipher_state.h"
#include "decode/decoder.h"
#include "extract/extraction_run.h"
#include "extract/system_names.h"
#include "io/disk_file.h"
#include "io/file_attributes.h"
#include "io/file_finder.h"
#include "io/file_system.h"

namespace vek {

namespace {

// Output files are sized up front only when the stated size is plausible
// for the packed data.
constexpr int64_t kMaxExpansion = 2048;
constexpr int64_t kPresizeAlways = 100000000;

// What is open under the name is a device or a pipe, not a file: writing
// to it ends the run.
void refuseDevice(DiskFile& file, const char16_t* archiveName, const char16_t* path) {
  if (!file.isCharOrPipe()) return;
  showMessage(MsgOutputIsDevice, archiveName, path);
  failWriteError(archiveName, path);
}

bool isLink(const EntryRecord& entry) {
  return entry.redirType >= RedirUnixSymlink && entry.redirType <= RedirHardLink;
}

bool canDecrypt(const EntryRecord& entry) {
  if (entry.encryptionMethod == CipherState::kMethodAes128Sha1) return true;
  return entry.encryptionMethod == CipherState::kMethodAes256Pbkdf2 && entry.kdfCount <= CipherState::kMaxLog2Count;
}

bool isSupportedMethod(const ArchiveReader& archive, const EntryRecord& entry) {
  if (entry.method == 0) return true;
  return archive.format == FormatCurrent ? entry.unpackVersion <= 50 : entry.unpackVersion == 29;
}

}  // namespace

// Everything one file entry needs from its first step to its last. The
// output file is deleted with this object unless it was closed.
struct ExtractionRun::EntryState {
  bool selected = false;
  bool exact = false;
  bool extract = false;
  bool decodeOnly = false;
  // The file is made when it is written: by the finisher for a small one.
  bool madeLater = false;
  char16_t name[kPathSize] = {};
  DiskFile file;
};

bool ExtractionRun::processEntry(ArchiveReader& archive, uint32_t headerSize) {
  EntryRecord& entry = archive.fileRecord;
  if (entry.packedSize < 0) entry.packedSize = 0;
  if (entry.unpackedSize < 0) entry.unpackedSize = 0;
  if (headerSize == 0) {
    if (!stream_.continuesInNextVolume()) return false;
    if (!switchVolume(archive, &stream_, options_.commandLetter)) {
      recordError(ExitWarning);
      return false;
    }
  }
  switch (archive.headerKind) {
    case HeaderService:
      // Descriptors and streams belong to the file just written, which is
      // finished first.
      finisher_.drain();
      if (lastFileOk_) applyServiceHeader(archive);
      archive.skipToNextHeader();
      return true;
    case HeaderEndOfArchive:
      if (!archive.endRecord.nextVolume) return false;
      if (!switchVolume(archive, &stream_, options_.commandLetter)) {
        recordError(ExitWarning);
        return false;
      }
      archive.file().seek(archive.headerPos, SeekBegin);
      return true;
    case HeaderFile: {
      EntryState state;
      return processFileEntry(archive, state);
    }
    default:
      archive.skipToNextHeader();
      return true;
  }
}

bool ExtractionRun::processFileEntry(ArchiveReader& archive, EntryState& state) {
  EntryRecord& entry = archive.fileRecord;
  lastFileOk_ = false;
  if (!options_.noEarlyStop && matchedCount_ >= options_.masks.count() && allMasksExact_) return false;
  if (!selectEntryName(archive, state)) return endEntry(archive, state);

  UserInterface* ui = userInterface();
  const bool testing = options_.testMode && options_.commandLetter != u'I';
  if (ui != nullptr && !ui->announceEntry(state.name, !options_.testMode, testing, state.decodeOnly)) {
    return false;
  }
  buildDestPath(state.name, destPath_, kPathSize);
  state.extract = !state.decodeOnly && destPath_[0] != 0 && !entry.splitBefore;
  if (state.extract && skippedByUpdateRules(entry)) state.extract = false;
  // A folder on the way that is a link would take what is written there
  // wherever it points; a device name would reach the device.
  if (state.extract && !options_.testMode &&
      (crossesLink(destPath_, false) || reachesDevice(destPath_ + destinationRootLength()))) {
    reportCreateError(archiveName_, destPath_);
    state.extract = false;
  }

  if (entry.encrypted) {
    if (!askEntryPassword(entry)) {
      passwordCancelled_ = true;
      return false;
    }
  }
  if (!isSupportedMethod(archive, entry)) {
    showMessage(MsgUnknownMethod, archiveName_, entry.name);
    recordError(ExitFatalError);
    archive.skipToNextHeader();
    return !archive.solid;
  }
  if (entry.encrypted && !canDecrypt(entry)) {
    // The old schemes are not decrypted by this engine: the entry is
    // reported and skipped; a solid stream cannot go on without it. Too
    // strong a derivation was reported with the header.
    if (entry.encryptionMethod != CipherState::kMethodAes256Pbkdf2) {
      showMessage(MsgUnknownEncryption, archiveName_, entry.name);
    }
    recordError(ExitWarning);
    archive.skipToNextHeader();
    return !archive.solid;
  }
  if (entry.encrypted && !startDecryption(archive, entry)) state.extract = false;

  const char16_t letter = options_.commandLetter;
  // A file still to be made may have the link's name.
  if (isLink(entry)) finisher_.drain();
  if (isLink(entry) && state.extract && letter != u'P' && !options_.testMode && exists(destPath_)) {
    bool declined = false;
    createOutput(destPath_, nullptr, entry.unpackedSize, entry.mtime, false, declined);
    if (declined) state.extract = false;
  }
  if (entry.directory && !isLink(entry)) {
    if (state.extract && letter != u'P' && letter != u'I' && letter != u'E' && options_.pathMode != 1) {
      extractedCount_++;
      createDirectoryEntry(archive);
    }
    // A folder has no data, but a damaged one may claim some.
    archive.skipToNextHeader();
    return true;
  }
  // Links clear their own way (above); copies are written as files, made
  // before they are copied.
  if (state.extract && !isLink(entry)) {
    state.madeLater = finisher_.threaded() && entry.redirType == RedirNone &&
                      (letter == u'X' || letter == u'E') && !options_.testMode;
    if (!state.madeLater) state.extract = prepareOutputFile(archive, state.file);
  }
  if (!state.extract) {
    if (!archive.solid) return endEntry(archive, state);
    // The solid stream must be decoded through this entry for the next.
    state.decodeOnly = true;
    state.extract = true;
    if (ui != nullptr && !ui->announceEntry(state.name, false, false, true)) return false;
  }
  if (!writeEntry(archive, state)) return false;
  return endEntry(archive, state);
}

// Decides whether the entry is selected (masks and versions), makes its
// name safe and moves to its data. False when the entry is neither
// extracted nor decoded.
bool ExtractionRun::selectEntryName(ArchiveReader& archive, EntryState& state) {
  EntryRecord& entry = archive.fileRecord;
  state.selected = selectEntry(options_.masks, entry.name, &state.exact, nullptr, 0) != 0;
  if (state.selected && !state.exact) allMasksExact_ = false;
  if (entry.hostKind != HostWindowsLike) entry.attributes = entry.directory ? kAttrDirectory : kAttrArchive;
  toSafeRelativePath(entry.name, state.name);
  if (entry.versionPresent) {
    if (options_.versionMode != 1 && !state.exact) {
      if (options_.versionMode == 0) {
        state.selected = false;
      } else if (versionSuffix(state.name, true) != static_cast<int32_t>(options_.versionMode - 1)) {
        state.selected = false;
      }
    }
  } else if (options_.versionMode > 1 && !entry.directory) {
    state.selected = false;
  }
  stream_.startEntry(archive, entry, decoder_->threadCount);
  archive.file().seek(archive.nextHeaderPos - entry.packedSize, SeekBegin);
  if (!state.selected) {
    state.decodeOnly = archive.solid;
    return state.decodeOnly;
  }
  return true;
}

// Keys the stream for the entry's data; false when the password is shown
// to be wrong by the entry's check value (unless a damaged header makes
// that value untrustworthy).
bool ExtractionRun::startDecryption(ArchiveReader& archive, EntryRecord& entry) {
  uint8_t check[sizeof entry.pswCheck] = {};
  stream_.setupDecryption(entry.encryptionMethod, options_.runPassword, entry.saltPresent ? entry.salt : nullptr,
                          entry.iv, entry.kdfCount, entry.macKey, check);
  if (!entry.pswCheckPresent || archive.brokenHeader) return true;
  if (std::memcmp(check, entry.pswCheck, sizeof check) == 0) return true;
  showMessage(MsgWrongPassword, archiveName_, nullptr);
  recordError(ExitBadPassword);
  return false;
}

// Fresh and update modes: true when the entry is to be left alone.
bool ExtractionRun::skippedByUpdateRules(const EntryRecord& entry) {
  const char16_t letter = options_.commandLetter;
  if ((letter != u'X' && letter != u'E') || (!options_.freshenOnly && !options_.updateNewer)) return false;
  // The file extracted last may be the one found, its time not yet set.
  finisher_.drain();
  FoundFile existing;
  if (!findOne(destPath_, &existing)) return options_.freshenOnly;
  if (existing.mtime.value() < entry.mtime.value()) return false;
  // A folder made during this run is no reason to skip.
  return !(existing.isDirectory && existing.mtime.value() >= startTime_.value());
}

bool ExtractionRun::writeEntry(ArchiveReader& archive, EntryState& state) {
  EntryRecord& entry = archive.fileRecord;
  const bool noWrite = options_.testMode || state.decodeOnly;
  if (options_.testMode) lastFileOk_ = true;
  if (!noWrite && options_.commandLetter != u'P' && state.file.isOpen()) {
    refuseDevice(state.file, archiveName_, destPath_);
  }
  if (!state.decodeOnly) extractedCount_++;

  const bool writing = !noWrite && (state.file.isOpen() || state.madeLater);
  const bool presize = writing && !archive.brokenHeader && entry.packedSize * kMaxExpansion > entry.unpackedSize &&
                       (entry.unpackedSize < kPresizeAlways || archive.file().length() > entry.packedSize);
  std::function<bool()> open;
  if (state.madeLater) open = [this, &archive, &state] { return openOutputNow(archive, state); };
  HeldFileSink toFile(state.file, finisher_, presize ? entry.unpackedSize : -1, std::move(open));
  DiscardSink discard;
  ByteSink& output = writing ? static_cast<ByteSink&>(toFile) : discard;
  unpacker_.start(output, static_cast<HashType>(entry.hashType), decoder_->threadCount, !state.decodeOnly);
  const bool writeData = !noWrite && options_.commandLetter != u'P';
  bool checkable = true;
  bool linkOk = true;
  if (entry.redirType != RedirNone) {
    linkOk = writeLink(archive, state, writeData);
    if (!linkOk) checkable = false;
    lastFileOk_ = writeData && linkOk;
  }
  if (entry.redirType == RedirNone && !entry.splitBefore) unpacker_.unpack(entry, decoder_.get());

  archive.skipToNextHeader();
  // After a volume switch the record is that of the entry's last part,
  // whose header holds the checksum of the whole.
  const EntryRecord& last = archive.fileRecord;
  const bool hashOk = unpacker_.checksumHeld(last);
  if (!last.solidEntry) {
    solidChainOk_ = false;
  } else if (last.method != 0 && last.unpackedSize > 0) {
    solidChainOk_ = hashOk;
  }
  if (!state.decodeOnly && checkable && !hashOk) reportChecksum(archive, last);
  const char16_t letter = options_.commandLetter;
  const bool haveFile = state.file.isOpen() || (state.madeLater && !toFile.dropped());
  if ((letter == u'X' || letter == u'E') && writeData && haveFile &&
      (entry.redirType == RedirNone || (entry.redirType == RedirFileCopy && linkOk))) {
    finishFile(archive, state, toFile, hashOk);
  } else {
    toFile.waitForPieces();
  }
  return true;
}

// Copies are made from the copy inside the destination, hard links to
// it; neither reads through a link.
bool ExtractionRun::writeLink(ArchiveReader& archive, EntryState& state, bool writeData) {
  const EntryRecord& entry = archive.fileRecord;
  // The file extracted last may be the target.
  finisher_.drain();
  if (entry.redirType == RedirFileCopy || entry.redirType == RedirHardLink) {
    char16_t safe[kPathSize];
    char16_t target[kPathSize];
    toSafeRelativePath(entry.redirTarget, safe);
    buildDestPath(safe, target, kPathSize);
    if (entry.redirType == RedirHardLink) return !writeData || (target[0] != 0 && createHardLink(target));
    if (!writeData || target[0] == 0 || !state.file.isOpen()) return false;
    if (crossesLink(target, true)) {
      showMessage(MsgCopyFailed, archiveName_, target, destPath_);
      recordError(ExitCreateError);
      return false;
    }
    return copyEarlierFile(state.file, archiveName_, destPath_, target);
  }
  // Unwritten, a link of the newer format has nothing to check; one of
  // the older format keeps its target as data, which is not read.
  if (isLink(entry)) return writeData ? createSymbolicLink(archive) : archive.format == FormatCurrent;
  showMessage(MsgUnknownLinkType, archiveName_, destPath_);
  return false;
}

void ExtractionRun::reportChecksum(ArchiveReader& archive, const EntryRecord& entry) {
  const bool unverifiedPassword = !entry.pswCheckPresent || archive.brokenHeader;
  if (entry.encrypted && unverifiedPassword && !solidChainOk_) {
    showMessage(MsgChecksumEncrypted, archiveName_, entry.name);
  } else {
    showMessage(MsgChecksum, archiveName_, entry.name);
  }
  recordError(ExitDataError);
}

void ExtractionRun::finishFile(ArchiveReader& archive, EntryState& state, HeldFileSink& output, bool hashOk) {
  EntryRecord& entry = archive.fileRecord;
  if (!hashOk) {
    // Without keepBroken the file goes with its state.
    if (!options_.keepBroken) {
      output.waitForPieces();
      return;
    }
    output.writeAllHere();
    state.file.truncateAndRewind(state.file.tell());
  }
  if (options_.dropArchiveAttr) entry.attributes &= ~kAttrArchive;
  TimeStamp times[3];
  enabledTimes(entry, times);
  NewFile file;
  copyBounded(file.path, destPath_, kPathSize);
  copyBounded(file.entryName, state.name, kPathSize);
  copyBounded(file.archiveName, archiveName_, kPathSize);
  file.createFlags = kCreateShareRead | kCreateWriteOnly;
  file.size = static_cast<uint64_t>(entry.unpackedSize);
  file.mtime = entry.mtime;
  file.solid = archive.solid;
  file.serial = ++filesFinished_;
  output.finish(file, times, !options_.noAttributes, entry.attributes);
  lastFileOk_ = true;
}

// A file made when it is written, whose first piece is ready.
bool ExtractionRun::openOutputNow(ArchiveReader& archive, EntryState& state) {
  if (prepareOutputFile(archive, state.file)) {
    refuseDevice(state.file, archiveName_, destPath_);
    return true;
  }
  notMadeAfterAll(state.name, archive.solid);
  state.decodeOnly = true;
  return false;
}

// The finisher could not make the file as a new one: something has its
// name, or a folder on the way is missing. It is made as any file now,
// asking and reporting as a first attempt would.
bool ExtractionRun::makeLate(NewFile& file, DiskFile& into) {
  const bool latest = file.serial == filesFinished_;
  char16_t first[kPathSize];
  copyBounded(first, file.path, kPathSize);
  if (makeOutputFile(file.path, into, file.size, file.mtime, file.archiveName)) {
    // The entry's service headers, when they are what comes now, go to the
    // name it got.
    if (latest && sameText(destPath_, first)) copyBounded(destPath_, file.path, kPathSize);
    refuseDevice(into, file.archiveName, file.path);
    return true;
  }
  notMadeAfterAll(file.entryName, file.solid);
  if (latest) lastFileOk_ = false;
  return false;
}

// An entry whose file the user declined, or that could not be made, was
// only decoded.
void ExtractionRun::notMadeAfterAll(const char16_t* name, bool solid) {
  extractedCount_--;
  UserInterface* ui = userInterface();
  if (solid && ui != nullptr) ui->announceEntry(name, false, false, true);
}

// Ends an entry: counts a match and decides whether the walk goes on. The
// caller's entry state then goes with its file (an unclosed one is deleted).
bool ExtractionRun::endEntry(ArchiveReader& archive, EntryState& state) {
  if (state.selected) matchedCount_++;
  if (stream_.volumeSwitchFailed()) return false;
  if (state.extract) return true;
  if (!archive.solid) {
    archive.skipToNextHeader();
    return true;
  }
  return state.decodeOnly;
}

}  // namespace vek
