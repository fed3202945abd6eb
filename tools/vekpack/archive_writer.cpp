/*
 * Writes an archive's headers and data to the output, one entry at a time. A header goes out
 * before its data, so a checksum learned while the data is read is put in afterwards, by writing a
 * header of equal length over the first. The open entry's state sits in data_, so a second entry
 * must not begin before endData or abandonData has closed the first. In a volume set the same
 * calls work on parts, and out_ moves on to the next volume.
 */
#include "archive_writer.h"

#include "base/thread_pool.h"
#include "content_hash.h"
#include "entry_data_writer.h"
#include "header_frame.h"
#include "input_file.h"
#include "pack_error.h"
#include "stored_text.h"

namespace vek::pack {

namespace {

constexpr size_t kCopyBlock = 1u << 20;

// Runs before the link's header is placed, so a refused target leaves nothing of its entry in the
// output.
void checkLinkTarget(const PackItem& item) {
  const std::string& target = item.node.linkTarget;
  const char* problem = target.empty() ? "is empty" : storedTextProblem(target);
  if (problem != nullptr) throw PackError("the target of the link '" + item.source + "' " + problem);
}

}  // namespace

// Data may be encrypted while headers stay plain, hence two pointers: a null headerCipher_ means
// plain headers, also when encryptHeaders is set without a cipher. Options, progress and cipher
// are not copied and must outlive the writer.
ArchiveWriter::ArchiveWriter(OutputFile& out, const PackOptions& options, uint64_t packingTime,
                             PackProgress& progress, const ArchiveCipher* cipher)
    : out_(&out),
      options_(options),
      cipher_(cipher),
      headerCipher_(options.encryptHeaders ? cipher : nullptr),
      packingTime_(packingTime),
      progress_(progress),
      hashThreads_(defaultThreadCount()),
      buffer_(kCopyBlock) {}

void ArchiveWriter::setInputSizes(uint64_t totalBytes, uint64_t largestBytes) {
  totalInput_ = totalBytes;
  largestInput_ = largestBytes;
}

void ArchiveWriter::begin() {
  // The output may already hold a module; the volume's used bytes count from here, not from the
  // start of the file.
  volumeStart_ = out_->size();
  beginVolume();
}

void ArchiveWriter::addComment(const std::string& text) {
  EntryHeader header = serviceHeader("CMT");
  if (options_.method != 0 && !text.empty()) {
    writeCompressedBytes(header, text);
  } else {
    writeWithBytes(header, text);
  }
}

void ArchiveWriter::addItem(const PackItem& item, const ItemRedirection& redirection) {
  EntryHeader header = itemHeader(item);
  setOwner(item.node, header.owner);
  switch (item.node.kind) {
    case NodeKind::Folder:
      header.directory = true;
      placeEntryHeader(buildEntryHeader(header));
      break;
    case NodeKind::Link:
      checkLinkTarget(item);
      header.redirection = item.node.linkType;
      header.redirectionTarget = item.node.linkTarget;
      header.redirectionToFolder = item.node.linkToFolder;
      placeEntryHeader(buildEntryHeader(header));
      break;
    default:
      if (redirection.type != RedirNone) {
        // The data is the target's; the size tells what to expect.
        header.redirection = redirection.type;
        header.redirectionTarget = redirection.target;
        header.unpackedSize = item.node.size;
        placeEntryHeader(buildEntryHeader(header));
      } else if (options_.method != 0 && item.node.size != 0) {
        writeCompressedFile(header, item.source, item.node.size);
      } else {
        // Empty files come here even when compressing: writeCompressedFile begins its compressor
        // entry on the first bytes read, so with size 0 it would finish an entry it never began.
        writeWithFile(header, item.source, item.node.size);
      }
      break;
  }
  progress_.entryDone();
}

void ArchiveWriter::addStream(const StreamRequest& stream) {
  EntryHeader header = serviceHeader("STM");
  header.serviceData = ":" + stream.name;
  // Streams go to files, not memory, on extraction: any size will do.
  writeWithFile(header, stream.source, readNode(stream.source, true).size);
}

void ArchiveWriter::addSecurityDescriptor(const AclRequest& acl) {
  EntryHeader header = serviceHeader("ACL");
  // The module reads descriptors into memory and refuses larger ones.
  writeWithBytes(header, readWholeFile(acl.source, kMaxServiceDataInMemory, "the security descriptor"));
}

// Needs no makeRoom: in a volume set endReserve_ has been kept free for this header.
void ArchiveWriter::end() { placeHeader(buildEndHeader()); }


EntryHeader ArchiveWriter::serviceHeader(const char* name) const {
  EntryHeader header;
  header.type = HeaderTypeService;
  header.name = name;
  header.host = options_.host;
  header.times.modified = packingTime_;
  return header;
}

EntryHeader ArchiveWriter::itemHeader(const PackItem& item) const {
  EntryHeader header;
  header.name = item.name;
  header.host = options_.host;
  header.attributes = options_.host == HostUnix ? item.node.unixMode : item.node.windowsAttributes;
  if (options_.storeModified) header.times.modified = item.node.times.modified;
  if (options_.storeCreated) header.times.created = item.node.times.created;
  if (options_.storeAccessed) header.times.accessed = item.node.times.accessed;
  header.unixTimes = options_.unixTimes;
  for (const VersionRequest& version : options_.versions) {
    // Matched against the name in the archive, not the source path; if several requests name the
    // same entry, the last one wins.
    if (version.entry == item.name) header.version = version.number;
  }
  return header;
}

void ArchiveWriter::setOwner(const NodeInfo& node, OwnerInfo& owner) {
  if (!options_.owner || !node.ownerKnown) return;
  const std::pair<uint64_t, uint64_t> ids{node.userId, node.groupId};
  auto found = ownerNames_.find(ids);
  // Empty names are cached too, so ids without a name are not looked up again for the next item.
  if (found == ownerNames_.end()) {
    std::pair<std::string, std::string> names;
    ownerNames(node.userId, node.groupId, names.first, names.second);
    found = ownerNames_.emplace(ids, names).first;
  }
  owner.flags = OwnerUserId | OwnerGroupId;
  owner.userId = node.userId;
  owner.groupId = node.groupId;
  owner.userName = found->second.first;
  owner.groupName = found->second.second;
  if (!owner.userName.empty()) owner.flags |= OwnerUserName;
  if (!owner.groupName.empty()) owner.flags |= OwnerGroupName;
}

ArchiveWriter::PlacedHeader ArchiveWriter::placeHeader(const std::vector<uint8_t>& plain) {
  PlacedHeader placed;
  placed.offset = out_->size();
  if (headerCipher_ == nullptr) {
    append(plain);
  } else {
    placed.iv = headerCipher_->freshIv();
    append(headerCipher_->sealHeader(plain, placed.iv));
  }
  return placed;
}

// `plain` must be as long as the header it replaces, or it would run into the data or leave old
// bytes behind. Sealed, 50 bytes take 16 for the IV plus 64 padded, 80 in all. The offset belongs
// to the current out_, so a part's header has to be rewritten before nextVolume.
void ArchiveWriter::replaceHeader(const PlacedHeader& placed, const std::vector<uint8_t>& plain) {
  const std::vector<uint8_t> bytes = headerCipher_ == nullptr ? plain : headerCipher_->sealHeader(plain, placed.iv);
  out_->writeAt(placed.offset, bytes.data(), bytes.size());
}

void ArchiveWriter::placeEntryHeader(const std::vector<uint8_t>& plain) {
  // A header without data is not split, so it may have to open the next volume first.
  if (volumes_ != nullptr) makeRoom(sealedSize(plain.size()));
  placeHeader(plain);
}

void ArchiveWriter::beginData(const EntryHeader& header, const ArchiveCipher* cipher) {
  data_.header = header;
  data_.cipher = cipher;
  data_.totalSize = header.dataSize;
  data_.callerWidth = header.dataSizeWidth;
  data_.written = 0;
  data_.parts = 0;
  if (volumes_ != nullptr) {
    placePart();
    return;
  }
  data_.placedBytes = buildEntryHeader(header);
  data_.placed = placeHeader(data_.placedBytes);
}

ByteOutput& ArchiveWriter::dataOutput() {
  // The data writer gets its output once per entry, but out_ changes with each new volume;
  // partOutput_ goes through appendToParts, which uses the current out_ for every piece.
  if (volumes_ != nullptr) return partOutput_;
  return *out_;
}

void ArchiveWriter::endData(const EntryHeader& header) {
  if (volumes_ != nullptr) {
    // The caller's header knows nothing of parts. Whether this part continues an earlier one, and
    // the width placePart chose for the size field, must survive the copy; another width would
    // change the header's length.
    const bool splitBefore = data_.header.splitBefore;
    const size_t width = data_.header.dataSizeWidth;
    data_.header = header;
    data_.header.splitBefore = splitBefore;
    data_.header.dataSizeWidth = width;
    finishPart(false);
    return;
  }
  const std::vector<uint8_t> plain = buildEntryHeader(header);
  // Equal when the checksum was known beforehand, as in writeWithBytes; then nothing is rewritten.
  if (plain != data_.placedBytes) replaceHeader(data_.placed, plain);
}

bool ArchiveWriter::abandonData() {
  // Finished parts lie in earlier volumes, which truncating the current output cannot take back.
  // Otherwise cutting at the header's offset removes header and data together, and the entry can
  // be written anew.
  if (data_.parts != 0) return false;
  out_->truncate(data_.placed.offset);
  return true;
}

const ArchiveCipher* ArchiveWriter::encryptData(EntryHeader& header, CipherBlock& iv) const {
  if (cipher_ == nullptr) return nullptr;
  // The self-extractor reads its script from the comment before it can ask
  // for a password, so the comment stays plain unless the headers are
  // encrypted anyway.
  if (header.type == HeaderTypeService && header.name == "CMT" && headerCipher_ == nullptr) return nullptr;
  iv = cipher_->freshIv();
  header.cryptRecord = cipher_->entryRecord(iv).data();
  return cipher_;
}

Checksum ArchiveWriter::finishedChecksum(const ArchiveCipher* cipher) const {
  HashValue value = hash_.result();
  // A plain checksum of encrypted data would tell whether a guess at the
  // contents is right.
  if (cipher != nullptr) cipher->protectChecksum(value);
  return checksumOf(value);
}

void ArchiveWriter::writeWithFile(EntryHeader& header, const std::string& source, uint64_t size) {
  CipherBlock iv{};
  const ArchiveCipher* cipher = encryptData(header, iv);
  // Set before the header is placed, so that it already has the form it will have with the
  // finished checksum and can be replaced in place.
  header.checksum.kind = options_.checksum;
  header.dataArea = true;
  // 100 bytes encrypted take 112 here, while unpackedSize stays 100 and tells where the padding
  // starts.
  header.dataSize = cipher != nullptr ? paddedSize(size) : size;
  header.unpackedSize = size;
  beginData(header, cipher);

  EntryDataWriter data(dataOutput(), cipher, iv);
  InputFile input(source);
  hash_.init(hashTypeOf(options_.checksum), hashThreads_);
  uint64_t left = size;
  while (left > 0) {
    const size_t want = left < buffer_.size() ? static_cast<size_t>(left) : buffer_.size();
    const size_t got = input.read(buffer_.data(), want);
    if (got == 0) break;
    hash_.update(buffer_.data(), got);
    data.write(buffer_.data(), got);
    left -= got;
    progress_.addBytes(got);
  }
  // The header already holds the size: a file that shrank or grew meanwhile
  // cannot be stored as it is now.
  char probe;
  if (left != 0 || input.read(&probe, 1) != 0) throw PackError("'" + source + "' changed while it was read");
  // Has to come before endData: the header promises whole cipher blocks, and the last of them must
  // go out while the entry is still open.
  data.finish();

  header.checksum = finishedChecksum(cipher);
  endData(header);
}

// With all the data in memory the checksum comes first, so the header is final when placed.
// endData is still needed in a volume set, to close the last part.
void ArchiveWriter::writeWithBytes(EntryHeader& header, const std::string& bytes) {
  CipherBlock iv{};
  const ArchiveCipher* cipher = encryptData(header, iv);
  hash_.init(hashTypeOf(options_.checksum), hashThreads_);
  hash_.update(bytes.data(), bytes.size());
  header.checksum = finishedChecksum(cipher);
  header.dataArea = true;
  header.dataSize = cipher != nullptr ? paddedSize(bytes.size()) : bytes.size();
  header.unpackedSize = bytes.size();
  beginData(header, cipher);
  EntryDataWriter data(dataOutput(), cipher, iv);
  data.write(bytes.data(), bytes.size());
  data.finish();
  endData(header);
}

}  // namespace vek::pack
