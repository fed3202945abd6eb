// The volume side of BlockArchiveWriter: each volume starts with the
// signature and a main block and ends with an end block; an entry's data
// that does not fit runs on into the next volume, a part in each.
#include <algorithm>

#include "block_writer4.h"
#include "crypt/crc32.h"
#include "pack_error.h"

namespace vek::pack {

namespace {

constexpr uint64_t kHighSizes = uint64_t{1} << 32;

}  // namespace

void BlockArchiveWriter::splitIntoVolumes(VolumeSet& volumes, VolumeNaming naming) {
  volumes_ = &volumes;
  naming_ = naming;
  endReserve_ = sealedSize(buildEndBlock(true).size());
}

// The main block is never encrypted: it tells that the others are.
void BlockArchiveWriter::beginVolume() {
  out_->append(kBlockSignature, sizeof(kBlockSignature));
  BlockVolume volume;
  if (volumes_ != nullptr) {
    volume.volume = true;
    volume.first = volumes_->count() == 1;
    volume.numberedNames = naming_ == VolumeNaming::Numbered;
  }
  append(buildMainBlock(options_.solid, headerCipher_ != nullptr, volume));
  volumeHeadersEnd_ = volumeUsed();
}

void BlockArchiveWriter::nextVolume() {
  placeBlock(buildEndBlock(true));
  out_ = &volumes_->startNext();
  volumeStart_ = 0;
  beginVolume();
}

uint64_t BlockArchiveWriter::sealedSize(size_t plainSize) const {
  if (headerCipher_ == nullptr) return plainSize;
  return kBlockSaltSize + paddedSize(plainSize);
}

void BlockArchiveWriter::makeRoom(uint64_t bytes) {
  const uint64_t limit = volumes_->volumeSize();
  if (volumeUsed() + bytes + endReserve_ <= limit) return;
  if (volumeUsed() > volumeHeadersEnd_) nextVolume();
  if (volumeUsed() + bytes + endReserve_ > limit) {
    throw PackError("--volume-size " + std::to_string(limit) + " leaves no room for a header of " +
                    std::to_string(bytes) + " bytes and a volume's own headers");
  }
}

// The sizes have fixed fields, so a part's block keeps its length when it
// is rewritten with the part's size and checksum.
void BlockArchiveWriter::placePart() {
  data_.flags = static_cast<uint16_t>(data_.flags & ~EntrySplitAfter);
  if (volumes_->volumeSize() >= kHighSizes) data_.largeSizes = true;
  const std::vector<uint8_t> plain = buildEntryBlock(data_);
  // At least one byte of data goes with the block.
  makeRoom(sealedSize(plain.size()) + 1);
  placedOffset_ = out_->size();
  placeBlock(plain);
  partBytes_ = 0;
  partCrc_ = 0xFFFFFFFF;
}

void BlockArchiveWriter::appendToParts(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  const uint64_t limit = volumes_->volumeSize();
  while (size > 0) {
    const uint64_t used = volumeUsed() + endReserve_;
    const uint64_t room = used < limit ? limit - used : 0;
    if (room == 0) {
      finishPart(true);
      nextVolume();
      data_.flags |= EntrySplitBefore;
      parts_++;
      placePart();
      continue;
    }
    const size_t take = static_cast<size_t>(std::min<uint64_t>(room, size));
    out_->append(bytes, take);
    partCrc_ = crc32Update(partCrc_, bytes, take);
    partBytes_ += take;
    bytes += take;
    size -= take;
  }
}

// A part followed by another holds the CRC32 of its own stored bytes; the
// last holds that of the whole file.
void BlockArchiveWriter::finishPart(bool splitAfter) {
  BlockEntry part = data_;
  part.packedSize = partBytes_;
  if (splitAfter) {
    part.flags |= EntrySplitAfter;
    part.crc32 = ~partCrc_;
  }
  replaceBlock(placedOffset_, buildEntryBlock(part));
}

}  // namespace vek::pack
