#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/cipher_state.h"
#include "crypt/data_hash.h"
#include "decode/byte_stream.h"

namespace vek {

class ArchiveReader;
struct EntryRecord;

// The packed bytes of one entry on their way from the archive to the
// decoder: limited to the entry's packed size, decrypted, followed across
// volumes and counted for progress.
class PackedStream : public ByteSource {
 public:
  PackedStream() = default;
  PackedStream(const PackedStream&) = delete;
  PackedStream& operator=(const PackedStream&) = delete;

  // Forgets the archive, the entry and the run's progress totals.
  void reset();
  // Progress of a run over several volumes: their total size and the size
  // of those done.
  void addToAllVolumes(int64_t bytes) { allVolumesBytes_ += bytes; }
  void addToDoneVolumes(int64_t bytes) { doneVolumesBytes_ += bytes; }
  // A new archive (volume) of `size` bytes; no entry continues into it.
  void startArchive(int64_t size);
  void setCommandLetter(char16_t letter) { commandLetter_ = letter; }

  // Reads the data of `entry` (the archive's file or service record, which
  // a volume switch updates) from the archive's file position on. The
  // packed-part hash is set up for the entry's hash type.
  void startEntry(ArchiveReader& archive, EntryRecord& entry, uint32_t hashThreads);
  // Decrypts the entry's packed bytes from now on with the key of
  // `password` (see CipherState::setKey); false, without decryption, when
  // no key could be made.
  bool setupDecryption(int method, const ProtectedPassword& password, const uint8_t* salt,
                       const uint8_t* iv, uint32_t log2Count, uint8_t* hashKey, uint8_t* check);
  // Packed bytes are decrypted by `decryptor` (not owned) from now on.
  void setDecryptor(BlockDecryptor* decryptor) { decryptor_ = decryptor; }

  // Bytes read into `destination`, 0 at the end of the entry's packed data,
  // -1 on failure. With decryption only whole blocks are delivered.
  int64_t readPacked(uint8_t* destination, size_t count) override;
  // Unpacked bytes written so far, for the progress display.
  void countUnpacked(size_t count) { unpackedWritten_ += static_cast<int64_t>(count); }

  // After a volume switch: the entry's part in the new volume of
  // `volumeSize` bytes, as its header there states it.
  void continueInVolume(const EntryRecord& part, int64_t volumeSize, uint32_t hashThreads);
  // After a switch at the end of a volume: no entry continues, the new
  // volume has `volumeSize` bytes.
  void startVolume(int64_t volumeSize);
  // The total of all volumes is not known once one of them was missing.
  void forgetAllVolumes() { allVolumesBytes_ = 0; }

  bool continuesInNextVolume() const { return continuesInNextVolume_; }
  bool volumeSwitchFailed() const { return volumeSwitchFailed_; }
  bool decrypting() const { return decryptor_ != nullptr; }
  int64_t packedLeft() const { return packedLeft_; }
  int64_t unpackedWritten() const { return unpackedWritten_; }
  const DataHash& packedHash() const { return packedHash_; }

 private:
  int64_t readChunk(uint8_t* destination, size_t chunk);
  bool needsVolumeSwitch(size_t readNow, size_t total) const;
  void reportProgress(int64_t position, int64_t total);

  ArchiveReader* archive_ = nullptr;
  EntryRecord* entry_ = nullptr;
  BlockDecryptor* decryptor_ = nullptr;
  // Keeps its derived keys across entries, so an archive's entries that
  // share a password and salt derive the key once.
  CipherState cipher_;
  char16_t commandLetter_ = u'X';
  int64_t packedLeft_ = 0;
  bool continuesInNextVolume_ = false;
  bool volumeSwitchFailed_ = false;
  DataHash packedHash_;
  int64_t readThisVolume_ = 0;
  int64_t unpackedWritten_ = 0;
  int64_t volumeSize_ = 0;
  int64_t doneVolumesBytes_ = 0;
  int64_t allVolumesBytes_ = 0;
};

}  // namespace vek
