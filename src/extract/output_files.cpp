// Destinations of entries: paths, the way cleared for a file, folders, and
// copies of files extracted earlier.
#include <cstring>

#include "archive/archive_reader.h"
#include "archive/extract_options.h"
#include "base/archived_name.h"
#include "base/error_state.h"
#include "base/grow_array.h"
#include "base/keep_alive.h"
#include "base/path_names.h"
#include "base/wide_text.h"
#include "extract/extraction_run.h"
#include "extract/overwrite_prompt.h"
#include "extract/short_name.h"
#include "extract/system_names.h"
#include "io/disk_file.h"
#include "io/file_attributes.h"
#include "io/file_system.h"

namespace vek {

namespace {

constexpr size_t kCopyBlock = 1 << 20;

// Drive or share prefixes of absolute names are stored with '_' for ':'
// and for the leading separators.
void restoreAbsolutePrefix(char16_t* path) {
  // `C_\dir\a.txt` becomes `C:\dir\a.txt`.
  if (path[0] != 0 && path[1] == u'_' && isPathSeparator(path[2])) {
    path[1] = u':';
  } else if (path[0] == u'_' && path[1] == u'_') {
    // `__server\share` becomes `\\server\share`.
    path[0] = u'\\';
    path[1] = u'\\';
  }
}

}  // namespace

void ExtractionRun::enabledTimes(const EntryRecord& entry, TimeStamp* times) const {
  times[0] = options_.mtimeMode ? entry.mtime : TimeStamp();
  times[1] = options_.ctimeMode ? entry.ctime : TimeStamp();
  times[2] = options_.atimeMode ? entry.atime : TimeStamp();
}

size_t ExtractionRun::destinationRootLength() const {
  if (options_.destPath[0] == 0) return 0;
  const size_t length = wideLength(options_.destPath);
  const char16_t last = options_.destPath[length - 1];
  return isPathSeparator(last) || last == u':' ? length : length + 1;
}

// Names given as absolute paths are the user's choice of where to write,
// links on the way included.
bool ExtractionRun::crossesLink(const char16_t* path, bool includeLast) {
  if (options_.pathMode == 4 && options_.commandLetter == u'X') return false;
  return linkGuard_.crossesLink(path, destinationRootLength(), includeLast);
}

// A destination that does not fit the path buffer is left empty: cut, it
// would name another file.
void ExtractionRun::buildDestPath(const char16_t* name, char16_t* path, size_t size) const {
  // Only the X command with path mode 4 restores absolute names; the destination folder is then
  // ignored.
  const bool absolute = options_.pathMode == 4 && options_.commandLetter == u'X';
  path[0] = 0;
  if (!absolute && options_.destPath[0] != 0) {
    copyBounded(path, options_.destPath, size);
    // `out` gets a separator, but `D:` does not: `D:\` would mean the root instead of the drive's
    // current folder.
    const char16_t last = *lastCharOf(path);
    if (!isPathSeparator(last) && last != u':') appendBounded(path, u"\\", size);
  }
  const bool namesOnly = options_.commandLetter == u'E' || options_.pathMode == 1;
  const char16_t* part = namesOnly ? fileNamePart(name) : name;
  // Equality fails too, because the terminating zero needs a place: a size of 10 holds 9
  // characters.
  if (wideLength(path) + wideLength(part) >= size) {
    path[0] = 0;
    return;
  }
  appendBounded(path, part, size);
  // Relies on `path` holding nothing but the name, which is so because the absolute case adds no
  // destination folder.
  if (absolute) restoreAbsolutePrefix(path);
}

bool ExtractionRun::createOutput(char16_t* path, DiskFile* file, uint64_t fileSize, TimeStamp mtime,
                                 bool writeOnly, bool& declined) {
  declined = false;
  const uint32_t flags = kCreateShareRead | (writeOnly ? kCreateWriteOnly : 0);
  // Mostly nothing has the name yet: the file is then made without asking
  // the disk first.
  if (file != nullptr && file->create(path, flags | kCreateNew)) return true;
  bool triedShortName = false;
  while (exists(path)) {
    // The file extracted last may be what is there, still being finished.
    finisher_.drain();
    if (!triedShortName) {
      triedShortName = true;
      if (freeShortNameCollision(path)) continue;
    }
    // Still another item's alias: replacing it would replace that item.
    if (reachedThroughAlias(path)) return false;
    const OverwriteDecision decision = askOverwrite(options_, path, kPathSize, fileSize, mtime);
    if (decision == OverwriteReplace) break;
    if (decision == OverwriteSkip) {
      declined = true;
      return false;
    }
    raiseError(ExitUserBreak);
  }
  // A link in the way is replaced, never written through.
  removeLink(path);
  if (file != nullptr && file->create(path, flags)) return true;
  createParentDirs(path, true);
  if (file != nullptr) return file->create(path, flags);
  return deleteFile(path);
}

bool ExtractionRun::prepareOutputFile(ArchiveReader& archive, DiskFile& file) {
  const char16_t letter = options_.commandLetter;
  if ((letter != u'X' && letter != u'E') || options_.testMode) return true;
  // Files handed over earlier are made first, as they came.
  finisher_.drain();
  const EntryRecord& entry = archive.fileRecord;
  return makeOutputFile(destPath_, file, entry.unpackedSize, entry.mtime, archiveName_);
}

bool ExtractionRun::makeOutputFile(char16_t* path, DiskFile& file, uint64_t size, TimeStamp mtime,
                                   const char16_t* archiveName) {
  bool declined = false;
  if (createOutput(path, &file, size, mtime, true, declined)) return true;
  if (declined) return false;
  reportCreateError(archiveName, path);
  if (isValidName(path)) return false;
  // One repair attempt for names the system rejects.
  showMessage(MsgNameRepaired, archiveName, path);
  replaceReservedChars(path);
  createParentDirs(path, true);
  if (createOutput(path, &file, size, mtime, true, declined)) return true;
  if (!declined) reportCreateError(archiveName, path);
  return false;
}

void ExtractionRun::createDirectoryEntry(ArchiveReader& archive) {
  if (options_.testMode) return;
  // A file in hand made in the folder later would change its time; one of
  // its name comes first.
  if (finisher_.holdsFileIn(destPath_)) finisher_.drain();
  const EntryRecord& entry = archive.fileRecord;
  const bool setAttributes = !options_.noAttributes;
  bool created = createDirectory(destPath_, setAttributes, entry.attributes) == DirectoryCreated;
  if (!created) {
    const uint32_t existing = getAttributes(destPath_);
    const bool folder = existing != kInvalidAttributes && (existing & kAttrDirectory) && !(existing & kAttrReparsePoint);
    if (folder) {
      // A folder that is there already stays.
      if (setAttributes) vek::setAttributes(destPath_, entry.attributes);
      created = true;
    } else {
      if (existing != kInvalidAttributes) {
        bool declined = false;
        createOutput(destPath_, nullptr, entry.unpackedSize, entry.mtime, false, declined);
      }
      createParentDirs(destPath_, true);
      created = createDirectory(destPath_, setAttributes, entry.attributes) == DirectoryCreated;
      if (!created) {
        replaceReservedChars(destPath_);
        createParentDirs(destPath_, true);
        created = createDirectory(destPath_, setAttributes, entry.attributes) == DirectoryCreated;
      }
    }
  }
  if (!created) {
    showMessage(MsgCannotCreateFolder, archiveName_, destPath_);
    recordError(ExitCreateError);
    return;
  }
  lastFileOk_ = true;
  TimeStamp times[3];
  enabledTimes(entry, times);
  setTimesByName(destPath_, times[0], times[1], times[2]);
}

bool ExtractionRun::copyEarlierFile(DiskFile& file, const char16_t* archiveName,
                                    const char16_t* destination, const char16_t* source) {
  char16_t name[kPathSize];
  slashesToBackslashes(source, name, kPathSize);
  DiskFile input;
  if (!input.openWithReport(name)) {
    showMessage(MsgCopyFailed, archiveName, name, destination);
    showMessage(MsgCopyFailedNote, archiveName, name);
    return false;
  }
  GrowArray<uint8_t> buffer;
  buffer.resize(kCopyBlock);
  for (;;) {
    keepAliveCheck();
    const int64_t got = input.read(buffer.data(), kCopyBlock);
    if (got <= 0) break;
    file.write(buffer.data(), static_cast<size_t>(got));
    keepAliveCheck();
  }
  return true;
}

}  // namespace vek
