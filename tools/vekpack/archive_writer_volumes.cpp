// The volume side of ArchiveWriter: each volume starts with the signature
// and a main header and ends with an end header; an entry's data that does
// not fit runs on into the next volume, a part in each.
#include <algorithm>

#include "archive_writer.h"
#include "content_hash.h"
#include "format/varint.h"
#include "header_frame.h"
#include "pack_error.h"

namespace vek::pack {

void ArchiveWriter::splitIntoVolumes(VolumeSet& volumes) {
  volumes_ = &volumes;
  endReserve_ = sealedSize(buildEndHeader(true).size());
}

void ArchiveWriter::beginVolume() {
  out_->append(kArchiveSignature, kSignatureSize);
  if (headerCipher_ != nullptr) append(headerCipher_->encryptionHeader());
  // Stored entries carry no decoder state from one to the next, so only a
  // compressed archive is marked solid.
  const bool solid = options_.solid && options_.method != 0;
  if (volumes_ == nullptr) {
    placeHeader(buildMainHeader(solid));
    return;
  }
  placeHeader(buildMainHeader(solid, true, volumes_->count() - 1));
  volumeHeadersEnd_ = volumeUsed();
}

void ArchiveWriter::nextVolume() {
  placeHeader(buildEndHeader(true));
  out_ = &volumes_->startNext();
  volumeStart_ = 0;
  beginVolume();
}

uint64_t ArchiveWriter::sealedSize(size_t plainSize) const {
  if (headerCipher_ == nullptr) return plainSize;
  return sizeof(CipherBlock) + paddedSize(plainSize);
}

void ArchiveWriter::makeRoom(uint64_t bytes) {
  const uint64_t limit = volumes_->volumeSize();
  if (volumeUsed() + bytes + endReserve_ <= limit) return;
  if (volumeUsed() > volumeHeadersEnd_) nextVolume();
  if (volumeUsed() + bytes + endReserve_ > limit) {
    throw PackError("--volume-size " + std::to_string(limit) + " leaves no room for a header of " +
                    std::to_string(bytes) + " bytes and a volume's own headers");
  }
}

// A part's header is written before its data and rewritten once the part
// is done; its size field is as wide as the largest part the volume can
// take of the data still to come, which the part then never exceeds.
void ArchiveWriter::placePart() {
  EntryHeader& header = data_.header;
  header.splitAfter = false;
  const size_t callerWidth = data_.callerWidth;
  header.dataSizeWidth = std::max(callerWidth, varintLength(volumes_->volumeSize()));
  header.dataSize = 0;
  // At least one byte of data goes with the header.
  const uint64_t widest = sealedSize(buildEntryHeader(header).size());
  makeRoom(widest + 1);
  const uint64_t left = data_.totalSize > data_.written ? data_.totalSize - data_.written : 0;
  data_.partCap = std::min(volumes_->volumeSize() - volumeUsed() - widest - endReserve_, left);
  header.dataSizeWidth = std::max(callerWidth, varintLength(data_.partCap));
  data_.placed = placeHeader(buildEntryHeader(header));
  data_.partBytes = 0;
  partHash_.init(hashTypeOf(header.checksum.kind), hashThreads_);
}

void ArchiveWriter::appendToParts(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  const uint64_t limit = volumes_->volumeSize();
  while (size > 0) {
    const uint64_t used = volumeUsed() + endReserve_;
    const uint64_t room = std::min(used < limit ? limit - used : 0, data_.partCap - data_.partBytes);
    if (room == 0) {
      finishPart(true);
      nextVolume();
      data_.header.splitBefore = true;
      data_.parts++;
      data_.written += data_.partBytes;
      placePart();
      if (data_.partCap == 0) throw PackError("the data of '" + data_.header.name + "' outgrew its size");
      continue;
    }
    const size_t take = static_cast<size_t>(std::min<uint64_t>(room, size));
    out_->append(bytes, take);
    partHash_.update(bytes, take);
    data_.partBytes += take;
    bytes += take;
    size -= take;
  }
}

// A part followed by another holds the checksum of its own stored bytes
// (keyed when they are encrypted); the last holds that of the whole entry.
void ArchiveWriter::finishPart(bool splitAfter) {
  EntryHeader part = data_.header;
  part.splitAfter = splitAfter;
  part.dataSize = data_.partBytes;
  if (splitAfter) {
    HashValue value = partHash_.result();
    if (data_.cipher != nullptr) data_.cipher->protectChecksum(value);
    part.checksum = checksumOf(value);
  }
  replaceHeader(data_.placed, buildEntryHeader(part));
}

}  // namespace vek::pack
