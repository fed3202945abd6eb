#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/data_hash.h"

class ArchiveReader;
class BlockDecryptor;
class DiskFile;
struct EntryRecord;

// Carries one entry's bytes: packed bytes from the archive to the decoder
// (decrypted, across volumes, counted for progress) and unpacked bytes from
// the decoder to a file, to memory or nowhere, hashed on the way.
class PackedStream {
 public:
  // The stored-data copy works in blocks of this size.
  static constexpr size_t kCopyBlock = 256 * 1024;

  PackedStream();
  ~PackedStream();
  PackedStream(const PackedStream&) = delete;
  PackedStream& operator=(const PackedStream&) = delete;

  // Clears every per-entry field and enables progress; the hashes are
  // initialised by the caller per entry.
  void reset();
  // Sets whichever is not null.
  void attach(ArchiveReader* archive, DiskFile* outFile);
  void setMemoryOutput(uint8_t* memory, size_t size);
  // Packed bytes are decrypted by `decryptor` (not owned) from now on.
  void setDecryptor(BlockDecryptor* decryptor);

  // Bytes read into `destination`, 0 at the end of the entry's packed data,
  // -1 on failure. With decryption only whole blocks are delivered.
  int64_t readPacked(uint8_t* destination, size_t count);
  void writeUnpacked(const uint8_t* source, size_t count);
  // Copies stored (method 0) data to the output, at most `unpackedSize`
  // bytes of it.
  void copyStored(int64_t unpackedSize);
  void reportProgress(int64_t position, int64_t total);

  int64_t packedLeft = 0;
  uint8_t progressEnabled = 1;
  uint8_t discardOutput = 0;
  uint8_t skipDataHash = 0;
  uint8_t memoryOutput = 0;
  uint8_t* memoryPtr = nullptr;
  size_t memoryLeft = 0;
  // The entry whose split flags apply; null means the archive's file entry.
  EntryRecord* entry = nullptr;
  char16_t commandLetter = u'X';
  uint8_t continuesInNextVolume = 0;
  uint8_t volumeSwitchFailed = 0;
  DataHash packedHash;
  DataHash dataHash;
  int64_t readThisVolume = 0;
  int64_t unpackedWritten = 0;
  int64_t volumeSize = 0;
  int64_t doneVolumesBytes = 0;
  int64_t allVolumesBytes = 0;

  ArchiveReader* archive() const { return archive_; }
  DiskFile* outFile() const { return outFile_; }
  bool decrypting() const { return decryptor_ != nullptr; }

 private:
  const EntryRecord& currentEntry() const;
  int64_t readChunk(uint8_t* destination, size_t chunk);
  bool needsVolumeSwitch(size_t readNow, size_t total) const;

  ArchiveReader* archive_ = nullptr;
  DiskFile* outFile_ = nullptr;
  BlockDecryptor* decryptor_ = nullptr;
};
