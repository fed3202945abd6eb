#include "archive/packed_stream.h"

#include <algorithm>

#include "archive/archive_reader.h"
#include "archive/block_decryptor.h"
#include "archive/volume_switch.h"
#include "base/grow_array.h"
#include "base/keep_alive.h"
#include "base/user_interface.h"
#include "io/disk_file.h"

namespace {

constexpr size_t kBlock = 16;

}  // namespace

PackedStream::PackedStream() { reset(); }

PackedStream::~PackedStream() = default;

void PackedStream::reset() {
  packedLeft = 0;
  progressEnabled = 1;
  discardOutput = 0;
  skipDataHash = 0;
  memoryOutput = 0;
  memoryPtr = nullptr;
  memoryLeft = 0;
  entry = nullptr;
  commandLetter = u'X';
  continuesInNextVolume = 0;
  volumeSwitchFailed = 0;
  readThisVolume = 0;
  unpackedWritten = 0;
  volumeSize = 0;
  doneVolumesBytes = 0;
  allVolumesBytes = 0;
  archive_ = nullptr;
  outFile_ = nullptr;
  decryptor_ = nullptr;
}

void PackedStream::attach(ArchiveReader* archive, DiskFile* outFile) {
  if (archive != nullptr) archive_ = archive;
  if (outFile != nullptr) outFile_ = outFile;
}

void PackedStream::setMemoryOutput(uint8_t* memory, size_t size) {
  memoryOutput = 1;
  memoryPtr = memory;
  memoryLeft = size;
}

void PackedStream::setDecryptor(BlockDecryptor* decryptor) { decryptor_ = decryptor; }

const EntryRecord& PackedStream::currentEntry() const {
  return entry != nullptr ? *entry : archive_->fileRecord;
}

int64_t PackedStream::readChunk(uint8_t* destination, size_t chunk) {
  if (archive_ == nullptr || !archive_->file().isOpen()) return -1;
  const int64_t got = archive_->file().read(destination, chunk);
  if (got > 0 && currentEntry().splitAfter) packedHash.update(destination, static_cast<size_t>(got));
  return got;
}

// The part in this volume is used up and the data goes on: either nothing
// came in this step, or decryption still needs the rest of a block.
bool PackedStream::needsVolumeSwitch(size_t readNow, size_t total) const {
  if (!continuesInNextVolume || packedLeft != 0) return false;
  return readNow == 0 || (decrypting() && total % kBlock != 0);
}

int64_t PackedStream::readPacked(uint8_t* destination, size_t count) {
  if (decrypting()) count -= count % kBlock;
  size_t total = 0;
  int64_t last = 0;
  while (count > 0) {
    size_t chunk = packedLeft > 0 ? static_cast<size_t>(std::min<int64_t>(count, packedLeft)) : 0;
    last = 0;
    if (chunk > 0) {
      if (continuesInNextVolume && decrypting() && packedLeft < static_cast<int64_t>(count)) {
        // End the part on a block boundary; the rest of the block comes
        // with the next volume's bytes.
        const size_t over = (total + chunk) % kBlock;
        if (chunk > over) chunk -= over;
      }
      last = readChunk(destination + total, chunk);
      if (last < 0 && (archive_ == nullptr || !archive_->file().isOpen())) return -1;
    }
    const size_t got = last > 0 ? static_cast<size_t>(last) : 0;
    readThisVolume += static_cast<int64_t>(got);
    total += got;
    count -= got;
    packedLeft -= static_cast<int64_t>(got);
    if (last < 0 || !needsVolumeSwitch(got, total)) break;
    if (!switchVolume(*archive_, this, commandLetter)) {
      volumeSwitchFailed = 1;
      return -1;
    }
  }
  if (archive_ != nullptr) reportProgress(archive_->headerPos + readThisVolume, volumeSize);
  if (last >= 0 && decrypting()) decryptor_->decryptBlocks(destination, total);
  keepAliveCheck();
  return last < 0 ? -1 : static_cast<int64_t>(total);
}

void PackedStream::writeUnpacked(const uint8_t* source, size_t count) {
  if (memoryOutput) {
    if (count <= memoryLeft) {
      std::copy(source, source + count, memoryPtr);
      memoryPtr += count;
      memoryLeft -= count;
    }
  } else if (!discardOutput && outFile_ != nullptr) {
    outFile_->write(source, count);
  }
  unpackedWritten += static_cast<int64_t>(count);
  if (!skipDataHash) dataHash.update(source, count);
  keepAliveCheck();
}

void PackedStream::copyStored(int64_t unpackedSize) {
  GrowArray<uint8_t> buffer;
  buffer.resize(kCopyBlock);
  int64_t expected = unpackedSize;
  for (;;) {
    const int64_t got = readPacked(buffer.data(), kCopyBlock);
    if (got <= 0) break;
    const int64_t take = std::max<int64_t>(0, std::min(got, expected));
    if (take > 0) writeUnpacked(buffer.data(), static_cast<size_t>(take));
    expected -= take;
  }
}

void PackedStream::reportProgress(int64_t position, int64_t total) {
  if (!progressEnabled || archive_ == nullptr) return;
  if (allVolumesBytes != 0) {
    total = allVolumesBytes;
    position += doneVolumesBytes;
  }
  UserInterface* ui = userInterface();
  if (ui != nullptr) ui->showProgress(unpackedWritten, archive_->fileRecord.unpackedSize, position, total);
}
