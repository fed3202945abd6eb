#include "archive/volume_switch.h"

#include <cstring>

#include "archive/archive_reader.h"
#include "archive/entry_data.h"
#include "archive/extract_options.h"
#include "archive/volume_name.h"
#include "base/error_state.h"
#include "base/path_names.h"
#include "base/user_interface.h"
#include "base/wide_text.h"
#include "crypt/wipe_memory.h"
#include "io/file_attributes.h"

namespace vek {

namespace {

// The old format stored no usable checksum of a part before version 2.0,
// and marks a part without one by all ones.
constexpr uint8_t kFirstVersionWithPartCrc = 20;
constexpr uint32_t kNoPartCrc = 0xFFFFFFFF;

bool partHasChecksum(const ArchiveReader& archive, const EntryRecord& entry) {
  if (archive.format == FormatCurrent) return true;
  return entry.unpackVersion >= kFirstVersionWithPartCrc && expectedHash(entry).crc32 != kNoPartCrc;
}

// A part that goes on in the next volume carries the checksum of its own
// packed bytes. A mismatch is only shown: the whole entry's checksum decides.
void checkPackedPart(const ArchiveReader& archive, const EntryRecord& entry, const PackedStream& stream) {
  if (!partHasChecksum(archive, entry)) return;
  if (stream.packedHash().matches(expectedHash(entry), entry.useMac ? entry.macKey : nullptr)) return;
  showMessage(MsgPackedChecksum, archive.name(), entry.name);
}

// Opens the volume `name` in place of the closed one. The same name again
// is no next volume: it would be read twice.
bool openVolume(ArchiveReader& archive, const char16_t* name, const char16_t* previous, uint32_t flags) {
  if (sameText(name, previous)) return false;
  return archive.file().open(name, flags);
}

// Opens the volume after `previous` into `next`: its name in the archive's
// scheme, else, once, its name in the extension scheme, else whatever the
// user names. False when the user gives up or may not be asked.
bool openNextVolume(ArchiveReader& archive, const char16_t* previous, char16_t* next, PackedStream* stream) {
  const uint32_t flags = archive.runOptions->shareArchives ? kOpenShareWrite : 0;
  copyBounded(next, previous, kPathSize);
  nextVolumeName(next, kPathSize, !archive.newNumbering);
  bool firstTry = true;
  while (!openVolume(archive, next, previous, flags)) {
    if (stream != nullptr) stream->forgetAllVolumes();
    if (firstTry) {
      firstTry = false;
      char16_t other[kPathSize];
      copyBounded(other, previous, kPathSize);
      nextVolumeName(other, kPathSize, true);
      if (openVolume(archive, other, previous, flags)) {
        copyBounded(next, other, kPathSize);
        return true;
      }
    }
    UserInterface* ui = userInterface();
    if (archive.runOptions->noPrompts || ui == nullptr || !ui->askNextVolume(next, kPathSize)) return false;
  }
  return true;
}

}  // namespace

bool switchVolume(ArchiveReader& archive, PackedStream* stream, char16_t commandLetter) {
  const HeaderKind kind = archive.headerKind;
  EntryRecord& entry = kind == HeaderService ? archive.serviceRecord : archive.fileRecord;
  const bool split = (kind == HeaderFile || kind == HeaderService) && entry.splitAfter;
  if (stream != nullptr && split) checkPackedPart(archive, entry, *stream);

  const int64_t position = archive.file().tell();
  if (stream != nullptr) stream->addToDoneVolumes(archive.file().length());
  char16_t previous[kPathSize];
  copyBounded(previous, archive.name(), kPathSize);
  archive.file().close();

  char16_t next[kPathSize];
  if (!openNextVolume(archive, previous, next, stream)) {
    showMessage(MsgVolumeMissing, next, nullptr);
    // The walk goes on where it was, in the volume it was in.
    if (archive.file().open(previous, archive.runOptions->shareArchives ? kOpenShareWrite : 0)) {
      archive.file().seek(position, SeekBegin);
    }
    return false;
  }
  if (UserInterface* ui = userInterface()) ui->announceArchive(next, commandLetter != u'T');
  // The key of keyed checksums comes from the password, not from a header:
  // the headers of the new volume leave it empty, and the entry keeps its
  // own.
  uint8_t macKey[sizeof entry.macKey];
  std::memcpy(macKey, entry.macKey, sizeof macKey);
  archive.reopenVolume(true);
  const uint32_t size = split ? archive.findHeaderOfKind(kind) : archive.nextHeader();
  if (split && size != 0) std::memcpy(entry.macKey, macKey, sizeof macKey);
  wipeMemory(macKey, sizeof macKey);
  if (size != 0 && archive.headerKind == HeaderFile) {
    EntryRecord& file = archive.fileRecord;
    if (file.hostKind != HostWindowsLike) file.attributes = file.directory ? kAttrDirectory : kAttrArchive;
    archive.file().seek(archive.nextHeaderPos - file.packedSize, SeekBegin);
  }
  if (stream == nullptr) return true;
  const int64_t volumeSize = archive.file().length();
  if (kind == HeaderEndOfArchive || size == 0) {
    // No entry goes on; a part that is not where it should be ends its
    // entry's data here, and the entry's checksum tells.
    stream->startVolume(volumeSize);
  } else {
    stream->continueInVolume(entry, volumeSize, archive.runOptions->threadCount);
  }
  return true;
}

}  // namespace vek
