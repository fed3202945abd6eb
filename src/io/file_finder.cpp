#include "io/file_finder.h"

#include "base/wide_text.h"
#include "io/file_attributes.h"
#include "io/native_search.h"

namespace vek {

namespace {

bool isDotName(const char16_t* name) {
  return name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
}

bool searchEndedOnError(FileFailure failure) {
  return failure != FileNotFound && failure != FilePathNotFound && failure != FileNoMoreFiles;
}

// The found entry under the pattern's folder. False when the whole name
// does not fit: a cut name would stand for another file.
bool fill(const char16_t* pattern, const NativeEntry& entry, FoundFile* found) {
  const size_t folderLength = static_cast<size_t>(fileNamePart(pattern) - pattern);
  if (folderLength + wideLength(entry.name) >= kPathSize) return false;
  copyBounded(found->name, pattern, kPathSize);
  replaceFileName(found->name, entry.name, kPathSize);
  found->size = entry.size;
  found->attributes = entry.attributes;
  found->isDirectory =
      entry.attributes != kInvalidAttributes && (entry.attributes & kAttrDirectory) != 0;
  found->isReparsePoint = (entry.attributes & kAttrReparsePoint) != 0;
  found->mtime = entry.mtime;
  found->ctime = entry.ctime;
  found->atime = entry.atime;
  return true;
}

}  // namespace

void FileFinder::setPattern(const char16_t* pattern) {
  close();
  copyBounded(pattern_, pattern, kPathSize);
  started_ = false;
}

bool FileFinder::next(FoundFile* found) {
  if (pattern_[0] == 0) return false;
  while (step(found)) {
    if (!isDotName(fileNamePart(found->name))) return true;
  }
  return false;
}

// One search step: the first one on the first call, later ones after it.
// Entries whose whole name does not fit are passed over.
bool FileFinder::step(FoundFile* found) {
  found->searchFailed = false;
  NativeEntry entry;
  FileFailure failure = FileNoMoreFiles;
  for (;;) {
    bool got;
    if (!started_) {
      started_ = true;
      search_ = nativeFindFirst(pattern_, &entry, &failure);
      got = search_ != nullptr;
    } else {
      got = search_ != nullptr && nativeFindNext(search_, &entry, &failure);
    }
    if (!got) break;
    if (fill(pattern_, entry, found)) return true;
  }
  found->searchFailed = searchEndedOnError(failure);
  return false;
}

void FileFinder::close() {
  if (search_ != nullptr) nativeFindClose(search_);
  search_ = nullptr;
}

bool findOne(const char16_t* name, FoundFile* found) {
  found->searchFailed = false;
  if (hasWildcards(name)) return false;
  NativeEntry entry;
  FileFailure failure = FileNoFailure;
  NativeSearch* search = nativeFindFirst(name, &entry, &failure);
  if (search == nullptr) {
    found->searchFailed = searchEndedOnError(failure);
    return false;
  }
  nativeFindClose(search);
  return fill(name, entry, found);
}

}  // namespace vek
