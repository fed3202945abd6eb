/*
 * Feeds a decoder one entry's packed bytes as a single run, even when they are spread over several
 * volumes. startEntry binds the stream to an archive and a record and drops decryption, so
 * setupDecryption or setDecryptor must come after it. readPacked then reads, hashes and decrypts
 * in place. When a part runs out it calls switchVolume, which calls back into continueInVolume or
 * startVolume to reload the counters the read loop is using.
 */
#include "archive/packed_stream.h"

#include <algorithm>

#include "archive/archive_reader.h"
#include "archive/volume_switch.h"
#include "base/keep_alive.h"
#include "base/user_interface.h"

namespace vek {

namespace {

constexpr size_t kBlock = 16;

}  // namespace

// cipher_ and commandLetter_ are left alone, so derived keys stay cached.
void PackedStream::reset() {
  archive_ = nullptr;
  entry_ = nullptr;
  decryptor_ = nullptr;
  packedLeft_ = 0;
  continuesInNextVolume_ = false;
  volumeSwitchFailed_ = false;
  readThisVolume_ = 0;
  unpackedWritten_ = 0;
  volumeSize_ = 0;
  doneVolumesBytes_ = 0;
  allVolumesBytes_ = 0;
}

void PackedStream::startArchive(int64_t size) {
  volumeSize_ = size;
  continuesInNextVolume_ = false;
}

void PackedStream::startEntry(ArchiveReader& archive, EntryRecord& entry, uint32_t hashThreads) {
  archive_ = &archive;
  entry_ = &entry;
  // Each entry sets up its own decryption after this.
  decryptor_ = nullptr;
  packedLeft_ = entry.packedSize;
  continuesInNextVolume_ = entry.splitAfter != 0;
  volumeSwitchFailed_ = false;
  readThisVolume_ = 0;
  unpackedWritten_ = 0;
  packedHash_.init(static_cast<HashType>(entry.hashType), hashThreads);
}

// Decryption and unpackedWritten_ carry on from the last part; the hash restarts because each part
// has its own checksum.
void PackedStream::continueInVolume(const EntryRecord& part, int64_t volumeSize, uint32_t hashThreads) {
  continuesInNextVolume_ = part.splitAfter != 0;
  packedLeft_ = part.packedSize;
  readThisVolume_ = 0;
  volumeSize_ = volumeSize;
  packedHash_.init(static_cast<HashType>(part.hashType), hashThreads);
}

void PackedStream::startVolume(int64_t volumeSize) {
  continuesInNextVolume_ = false;
  readThisVolume_ = 0;
  volumeSize_ = volumeSize;
}

bool PackedStream::setupDecryption(int method, const ProtectedPassword& password, const uint8_t* salt,
                                   const uint8_t* iv, uint32_t log2Count, uint8_t* hashKey, uint8_t* check) {
  const bool keyed = cipher_.setKey(method, password, salt, iv, log2Count, hashKey, check);
  decryptor_ = keyed ? &cipher_ : nullptr;
  return keyed;
}

int64_t PackedStream::readChunk(uint8_t* destination, size_t chunk) {
  if (archive_ == nullptr || !archive_->file().isOpen()) return -1;
  const int64_t got = archive_->file().read(destination, chunk);
  // Hashed before decryption, because a part's checksum covers the bytes as stored.
  if (got > 0 && entry_->splitAfter) packedHash_.update(destination, static_cast<size_t>(got));
  return got;
}

// The part in this volume is used up and the data goes on: either nothing
// came in this step, or decryption still needs the rest of a block.
bool PackedStream::needsVolumeSwitch(size_t readNow, size_t total) const {
  if (!continuesInNextVolume_ || packedLeft_ != 0) return false;
  return readNow == 0 || (decrypting() && total % kBlock != 0);
}

int64_t PackedStream::readPacked(uint8_t* destination, size_t count) {
  // While decrypting, a request below 16 bytes becomes 0 and returns 0, just like the end of the
  // data.
  if (decrypting()) count -= count % kBlock;
  size_t total = 0;
  int64_t last = 0;
  while (count > 0) {
    size_t chunk = packedLeft_ > 0 ? static_cast<size_t>(std::min<int64_t>(count, packedLeft_)) : 0;
    last = 0;
    if (chunk > 0) {
      if (continuesInNextVolume_ && decrypting() && packedLeft_ < static_cast<int64_t>(count)) {
        // End the part on a block boundary; the rest of the block comes
        // with the next volume's bytes.
        const size_t over = (total + chunk) % kBlock;
        // With 64 bytes asked and 40 left, 32 are read now and 8 stay. The next call cannot
        // shorten those 8, so it reads them, switches volume and fills up the block.
        if (chunk > over) chunk -= over;
      }
      last = readChunk(destination + total, chunk);
      if (last < 0 && (archive_ == nullptr || !archive_->file().isOpen())) return -1;
    }
    const size_t got = last > 0 ? static_cast<size_t>(last) : 0;
    readThisVolume_ += static_cast<int64_t>(got);
    total += got;
    count -= got;
    packedLeft_ -= static_cast<int64_t>(got);
    if (last < 0 || !needsVolumeSwitch(got, total)) break;
    // If the new volume does not continue the entry, packedLeft_ stays 0 and the next pass ends
    // the loop.
    if (!switchVolume(*archive_, this, commandLetter_)) {
      volumeSwitchFailed_ = true;
      return -1;
    }
  }
  if (archive_ != nullptr) reportProgress(archive_->headerPos + readThisVolume_, volumeSize_);
  // Decrypted only after the loop, since a block may be joined from two volumes.
  if (last >= 0 && decrypting()) decryptor_->decryptBlocks(destination, total);
  keepAliveCheck();
  return last < 0 ? -1 : static_cast<int64_t>(total);
}

void PackedStream::reportProgress(int64_t position, int64_t total) {
  // With 300 bytes in all volumes and 100 done, position 40 shows as 140 of 300.
  if (allVolumesBytes_ != 0) {
    total = allVolumesBytes_;
    position += doneVolumesBytes_;
  }
  UserInterface* ui = userInterface();
  if (ui != nullptr) ui->showProgress(unpackedWritten_, archive_->fileRecord.unpackedSize, position, total);
}

}  // namespace vek
