#pragma once
#include <cstdint>
#include <memory>

#include "archive/entry_unpacker.h"
#include "archive/packed_stream.h"
#include "base/path_names.h"
#include "base/time_stamp.h"
#include "extract/file_finisher.h"
#include "extract/link_guard.h"

namespace vek {

class ArchiveReader;
class Decoder;
class DiskFile;
struct EntryRecord;
struct ExtractOptions;

// One extraction run over the archives of the options' list: decides per
// entry whether to extract, skip or only decode it, writes files and
// folders, checks every checksum, and keeps the counts and exit codes.
class ExtractionRun : private LateFileMaker {
 public:
  explicit ExtractionRun(ExtractOptions& options);
  ~ExtractionRun();
  ExtractionRun(const ExtractionRun&) = delete;
  ExtractionRun& operator=(const ExtractionRun&) = delete;

  // Every archive of the list. Raised errors leave to the caller.
  void run();
  void extractArchive(const char16_t* archiveName);
  // One header of `archive`; false ends the archive.
  bool processEntry(ArchiveReader& archive, uint32_t headerSize);

  // Output side (files, folders, copies).
  void buildDestPath(const char16_t* name, char16_t* path, size_t size) const;
  // Clears the way for `path`: asks about an existing item and creates the
  // file into `file` when given. `declined` tells a No from a failure.
  bool createOutput(char16_t* path, DiskFile* file, uint64_t fileSize, TimeStamp mtime,
                    bool writeOnly, bool& declined);
  bool prepareOutputFile(ArchiveReader& archive, DiskFile& file);
  // prepareOutputFile for any path; `path` may be repaired or renamed.
  bool makeOutputFile(char16_t* path, DiskFile& file, uint64_t size, TimeStamp mtime, const char16_t* archiveName);
  void createDirectoryEntry(ArchiveReader& archive);
  bool copyEarlierFile(DiskFile& file, const char16_t* archiveName, const char16_t* destination,
                       const char16_t* source);

  // Links and the information that follows a file (destination: destPath).
  bool createSymbolicLink(ArchiveReader& archive);
  bool createHardLink(const char16_t* target);
  void applyServiceHeader(ArchiveReader& archive);
  void applySecurityDescriptor(ArchiveReader& archive);
  void applyStream(ArchiveReader& archive, bool test);

  int32_t extractedCount() const { return extractedCount_; }

 private:
  struct EntryState;

  bool processFileEntry(ArchiveReader& archive, EntryState& state);
  bool selectEntryName(ArchiveReader& archive, EntryState& state);
  bool skippedByUpdateRules(const EntryRecord& entry);
  bool startDecryption(ArchiveReader& archive, EntryRecord& entry);
  bool askEntryPassword(const EntryRecord& entry);
  void addFollowingVolumes(const char16_t* first, bool extensionScheme);
  void forgetPassword();
  bool writeEntry(ArchiveReader& archive, EntryState& state);
  bool openOutputNow(ArchiveReader& archive, EntryState& state);
  bool makeLate(NewFile& file, DiskFile& into) override;
  void notMadeAfterAll(const char16_t* name, bool solid);
  bool writeLink(ArchiveReader& archive, EntryState& state, bool writeData);
  void reportChecksum(ArchiveReader& archive, const EntryRecord& entry);
  void finishFile(ArchiveReader& archive, EntryState& state, HeldFileSink& output, bool hashOk);
  bool endEntry(ArchiveReader& archive, EntryState& state);
  // The times the options ask to restore; the others stay absent.
  void enabledTimes(const EntryRecord& entry, TimeStamp* times) const;
  // Where the names of entries start in a destination path: what comes
  // before is the destination itself.
  size_t destinationRootLength() const;
  bool crossesLink(const char16_t* path, bool includeLast);

  ExtractOptions& options_;
  PackedStream stream_;
  EntryUnpacker unpacker_{stream_};
  std::unique_ptr<Decoder> decoder_;
  char16_t archiveName_[kPathSize] = {};
  char16_t destPath_[kPathSize] = {};
  int32_t extractedCount_ = 0;
  uint32_t matchedCount_ = 0;
  bool allMasksExact_ = true;
  bool solidChainOk_ = false;
  bool lastFileOk_ = false;
  bool passwordCancelled_ = false;
  TimeStamp startTime_;
  LinkGuard linkGuard_;
  uint64_t filesFinished_ = 0;
  // Last: the file it holds is finished before anything else goes.
  FileFinisher finisher_;
};

}  // namespace vek
