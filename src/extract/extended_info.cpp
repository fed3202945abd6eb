// Security descriptors and alternate data streams that follow a file.
#include <string_view>

#include "archive/archive_reader.h"
#include "archive/extract_options.h"
#include "base/error_state.h"
#include "base/grow_array.h"
#include "base/path_names.h"
#include "base/utf8.h"
#include "base/wide_text.h"
#include "extract/extraction_run.h"
#include "extract/link_system.h"
#include "io/disk_file.h"
#include "io/file_attributes.h"
#include "io/file_finder.h"
#include "io/file_system.h"

namespace vek {

namespace {

constexpr size_t kMaxStreamNameBytes = 8191;

// The stream name of the service header: UTF-16LE in the older format,
// UTF-8 in the newer.
void streamName(const ArchiveReader& archive, char16_t* name, size_t size) {
  const GrowArray<uint8_t>& data = archive.serviceRecord.serviceData;
  name[0] = 0;
  if (archive.format == FormatCurrent) {
    char bytes[kMaxStreamNameBytes + 1];
    const size_t length = data.size() < kMaxStreamNameBytes ? data.size() : kMaxStreamNameBytes;
    for (size_t i = 0; i < length; i++) bytes[i] = static_cast<char>(data[i]);
    bytes[length] = 0;
    utf8Decode(bytes, name, size);
    return;
  }
  size_t length = data.size() / 2;
  if (length >= size) length = size - 1;
  for (size_t i = 0; i < length; i++) name[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  name[length] = 0;
}

// `:name` with a name that stays a stream of the file: a separator would
// let the system read the name as a path and resolve `..` in it.
bool isStreamName(const char16_t* name) {
  if (name[0] != u':' || name[1] == 0 || name[1] == u':') return false;
  for (const char16_t* c = name; *c != 0; c++) {
    if (isPathSeparator(*c)) return false;
  }
  return true;
}

}  // namespace

void ExtractionRun::applyServiceHeader(ArchiveReader& archive) {
  const std::u16string_view kind(archive.serviceRecord.name);
  const bool security = kind == u"ACL";
  if (!security && kind != u"STM") return;
  if (security && (options_.testMode || !options_.restoreSecurity)) return;
  // Neither is ever applied through a link: it would reach the file the
  // link points to.
  if (!options_.testMode && crossesLink(destPath_, true)) return;
  if (security) {
    applySecurityDescriptor(archive);
  } else {
    applyStream(archive, options_.testMode);
  }
}

void ExtractionRun::applySecurityDescriptor(ArchiveReader& archive) {
  GrowArray<uint8_t> descriptor;
  if (archive.readServiceData(&descriptor, nullptr) &&
      setSecurityDescriptor(destPath_, descriptor.data(), descriptor.size())) {
    return;
  }
  showMessage(MsgSecurityNotSet, archiveName_, destPath_);
  recordError(ExitWarning);
}

void ExtractionRun::applyStream(ArchiveReader& archive, bool test) {
  char16_t name[kPathSize];
  streamName(archive, name, kPathSize);
  if (!isStreamName(name)) {
    showMessage(MsgStreamNameDamaged, archiveName_, destPath_);
    recordError(ExitDataError);
    return;
  }
  if (test) {
    archive.readServiceData(nullptr, nullptr);
    return;
  }
  char16_t path[kPathSize];
  copyBounded(path, wideLength(destPath_) == 1 ? u".\\" : u"", kPathSize);
  appendBounded(path, destPath_, kPathSize);
  if (wideLength(path) + wideLength(name) >= kPathSize) return;
  appendBounded(path, name, kPathSize);
  if (!systemHasStreams()) {
    // Checked all the same, so that damage is still reported.
    archive.readServiceData(nullptr, nullptr);
    showMessage(MsgCannotCreate, archiveName_, path);
    recordError(ExitWarning);
    return;
  }
  FoundFile found;
  const bool knownFile = findOne(destPath_, &found);
  if (knownFile && (found.attributes & kAttrReadOnly) != 0) setAttributes(destPath_, found.attributes & ~kAttrReadOnly);
  DiskFile stream;
  if (stream.createWithReport(path, kOpenReadWrite | kCreateShareRead)) {
    archive.readServiceData(nullptr, &stream);
    stream.close();
  }
  if (!knownFile) return;
  // Writing the stream changed the file's times.
  DiskFile file;
  if (file.open(destPath_, kOpenReadWrite | kOpenShareWrite)) {
    file.setTimes(found.mtime, found.ctime, found.atime);
    file.close();
  }
  setAttributes(destPath_, found.attributes);
}

}  // namespace vek
