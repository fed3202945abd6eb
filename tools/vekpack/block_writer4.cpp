/*
 * Writes an archive front to back: signature, main block, optional comment, the items and an end
 * block. addItem turns an item into a BlockEntry and picks how its data goes in: none for folders,
 * stored bytes for links, stored or compressed data for files. A header goes out ahead of its
 * data, so whatever affects its length is settled first, and a stored file's header is rewritten
 * once its CRC32 is known. Solid state carries over from entry to entry, so their order matters.
 */
#include "block_writer4.h"

#include <algorithm>

#include "base/utf8.h"
#include "block_name4.h"
#include "crypt/crc32.h"
#include "dos_time.h"
#include "entry_data_writer.h"
#include "input_file.h"
#include "pack_error.h"
#include "stored_text.h"

namespace vek::pack {

namespace {

constexpr size_t kCopyBlock = 1u << 20;
// Service block attribute: the data is UTF-16LE text.
constexpr uint32_t kWideComment = 0x01;
constexpr uint32_t kFolderAttribute = 0x10;

uint8_t blockHost(HostOs host) { return host == HostUnix ? BlockHostUnix : BlockHostWindows; }

// UTF-8 never yields more UTF-16 units than it has bytes, so size + 1 units hold the text and a
// closing zero. The loop ends at the first zero unit, which is not returned: "A" becomes 41 00.
std::string utf16LittleEndian(const std::string& utf8) {
  std::u16string wide(utf8.size() + 1, u'\0');
  utf8Decode(utf8.c_str(), wide.data(), wide.size());
  std::string bytes;
  for (const char16_t* unit = wide.c_str(); *unit != 0; unit++) {
    bytes.push_back(static_cast<char>(*unit & 0xFF));
    bytes.push_back(static_cast<char>(*unit >> 8));
  }
  return bytes;
}

}  // namespace

// headerCipher_ is set only when headers are to be encrypted, so the other methods test that
// pointer and not the option. With a null cipher the headers stay plain whatever the option says.
BlockArchiveWriter::BlockArchiveWriter(OutputFile& out, const PackOptions& options, uint64_t packingTime,
                                       PackProgress& progress, const BlockCipher* cipher)
    : out_(out),
      options_(options),
      packingTime_(packingTime),
      progress_(progress),
      cipher_(cipher),
      headerCipher_(options.encryptHeaders ? cipher : nullptr),
      buffer_(kCopyBlock) {}

// Call this before the first compressed entry: compressor() derives its window from these figures
// once and keeps it.
void BlockArchiveWriter::setInputSizes(uint64_t totalBytes, uint64_t largestBytes) {
  totalInput_ = totalBytes;
  largestInput_ = largestBytes;
}

void BlockArchiveWriter::begin() {
  out_.append(kBlockSignature, sizeof(kBlockSignature));
  // append instead of placeBlock keeps the main block plain, since a reader learns from its flags
  // that the following blocks are encrypted.
  append(buildMainBlock(options_.solid, headerCipher_ != nullptr));
}

void BlockArchiveWriter::addComment(const std::string& utf8) {
  BlockEntry entry;
  entry.type = BlockService;
  entry.host = blockHost(options_.host);
  entry.dosTime = blockDosTime(packingTime_);
  entry.attributes = kWideComment;
  const std::string name = "CMT";
  entry.name.assign(name.begin(), name.end());
  const std::string text = utf16LittleEndian(utf8);
  if (options_.method != 0 && !text.empty()) {
    writeCompressedBytes(entry, text);
  } else {
    writeWithBytes(entry, text);
  }
}

void BlockArchiveWriter::addItem(const PackItem& item) {
  BlockEntry entry = itemEntry(item);
  switch (item.node.kind) {
    case NodeKind::Folder:
      entry.flags |= EntryDirectory;
      if (options_.host != HostUnix) entry.attributes |= kFolderAttribute;
      placeBlock(buildEntryBlock(entry));
      break;
    case NodeKind::Link: {
      // A Unix link's data is its target.
      const std::string& target = item.node.linkTarget;
      const char* problem = target.empty() ? "is empty" : storedTextProblem(target);
      if (problem != nullptr) throw PackError("the target of the link '" + item.source + "' " + problem);
      writeWithBytes(entry, target);
      break;
    }
    default:
      // Empty files bypass the compressor and keep the entry's default method '0', whatever the
      // options say.
      if (options_.method != 0 && item.node.size != 0) {
        writeCompressedFile(entry, item.source, item.node.size);
      } else {
        writeWithFile(entry, item.source, item.node.size);
      }
      break;
  }
  progress_.entryDone();
}

void BlockArchiveWriter::end() { placeBlock(buildEndBlock()); }

BlockEntry BlockArchiveWriter::itemEntry(const PackItem& item) const {
  BlockEntry entry;
  const BlockName name = blockName(item.name);
  entry.name = name.field;
  if (name.unicode) entry.flags |= EntryUnicodeName;
  entry.host = blockHost(options_.host);
  entry.attributes = options_.host == HostUnix ? item.node.unixMode : item.node.windowsAttributes;
  entry.dosTime = blockDosTime(item.node.times.modified);
  EntryTimes times;
  if (options_.storeModified) times.modified = item.node.times.modified;
  if (options_.storeCreated) times.created = item.node.times.created;
  if (options_.storeAccessed) times.accessed = item.node.times.accessed;
  entry.extendedTimes = extendedTimes(times);
  return entry;
}

// Tests dataWritten_ before setting it, so the first entry stays unmarked. Empty files count too,
// and the call has to precede buildEntryBlock for the flag to reach the header.
void BlockArchiveWriter::continueSolid(BlockEntry& entry) {
  if (options_.solid && options_.method == 0 && dataWritten_) entry.flags |= EntrySolid;
  dataWritten_ = true;
}

// Call this before building the header, as the salt lengthens it and the packed size depends on
// the returned key.
const uint8_t* BlockArchiveWriter::encryptData(BlockEntry& entry) const {
  if (cipher_ == nullptr) return nullptr;
  // The self-extractor reads its script from the comment before it can ask
  // for a password, so the comment stays plain unless the headers are
  // encrypted anyway.
  if (entry.type == BlockService && headerCipher_ == nullptr) return nullptr;
  entry.encrypted = true;
  entry.salt = cipher_->salt();
  return cipher_->key();
}

void BlockArchiveWriter::placeBlock(const std::vector<uint8_t>& plain) {
  append(headerCipher_ == nullptr ? plain : headerCipher_->sealBlock(plain));
}

// The new bytes must be as long as the block first placed at the offset, because the entry's data
// follows it directly.
void BlockArchiveWriter::replaceBlock(uint64_t offset, const std::vector<uint8_t>& plain) {
  const std::vector<uint8_t> bytes = headerCipher_ == nullptr ? plain : headerCipher_->sealBlock(plain);
  out_.writeAt(offset, bytes.data(), bytes.size());
}

void BlockArchiveWriter::writeWithFile(BlockEntry& entry, const std::string& source, uint64_t size) {
  continueSolid(entry);
  const uint8_t* key = encryptData(entry);
  entry.unpackedSize = size;
  entry.packedSize = key != nullptr ? paddedSize(size) : size;
  const uint64_t headerOffset = out_.size();
  placeBlock(buildEntryBlock(entry));

  EntryDataWriter data(out_, key, 128, cipher_ != nullptr ? cipher_->iv() : CipherBlock{});
  InputFile input(source);
  uint32_t crc = 0xFFFFFFFF;
  uint64_t left = size;
  while (left > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, buffer_.size()));
    const size_t got = input.read(buffer_.data(), want);
    // An early end of file leaves `left` above zero, which the check after the loop turns into an
    // error.
    if (got == 0) break;
    // The CRC32 covers the file's own bytes, before any encryption.
    crc = crc32Update(crc, buffer_.data(), got);
    data.write(buffer_.data(), got);
    left -= got;
    progress_.addBytes(got);
  }
  // The header already holds the size: a file that shrank or grew meanwhile
  // cannot be stored as it is now.
  char probe;
  if (left != 0 || input.read(&probe, 1) != 0) throw PackError("'" + source + "' changed while it was read");
  data.finish();

  entry.crc32 = ~crc;
  replaceBlock(headerOffset, buildEntryBlock(entry));
}

// The bytes are all in memory, so the CRC32 goes into the header at once and no rewrite is needed.
// Service blocks skip continueSolid, so a comment does not make the first file count as a
// continuation.
void BlockArchiveWriter::writeWithBytes(BlockEntry& entry, const std::string& bytes) {
  if (entry.type == BlockFile) continueSolid(entry);
  const uint8_t* key = encryptData(entry);
  entry.unpackedSize = bytes.size();
  entry.packedSize = key != nullptr ? paddedSize(bytes.size()) : bytes.size();
  entry.crc32 = ~crc32Update(0xFFFFFFFF, bytes.data(), bytes.size());
  placeBlock(buildEntryBlock(entry));
  EntryDataWriter data(out_, key, 128, cipher_ != nullptr ? cipher_->iv() : CipherBlock{});
  data.write(bytes.data(), bytes.size());
  data.finish();
}

void writeBlockArchive(OutputFile& out, const PackOptions& options, uint64_t packingTime, PackProgress& progress,
                       const BlockCipher* cipher, const std::string* comment, const std::vector<PackItem>& items) {
  BlockArchiveWriter writer(out, options, packingTime, progress, cipher);
  // Two bytes of UTF-16 per UTF-8 byte is the upper bound: a comment of 10 bytes counts as 20. It
  // may go through the same compressor as the files, so it enters both figures.
  uint64_t total = comment != nullptr ? 2 * comment->size() : 0;
  uint64_t largest = total;
  for (const PackItem& item : items) {
    if (item.node.kind != NodeKind::File) continue;
    total += item.node.size;
    largest = std::max(largest, item.node.size);
  }
  writer.setInputSizes(total, largest);
  writer.begin();
  if (comment != nullptr) writer.addComment(*comment);
  for (const PackItem& item : items) writer.addItem(item);
  writer.end();
}

void dropUnstorableLinks(ScanResult& scan, HostOs host) {
  // The test also records the warning, which works because remove_if applies it exactly once per
  // item. The items that stay keep their order.
  auto unstorable = [&](const PackItem& item) {
    if (item.node.kind != NodeKind::Link) return false;
    if (host == HostUnix && item.node.linkType == RedirUnixSymlink) return false;
    scan.warnings.push_back("'" + item.source + "' is a link that the older format cannot hold for " +
                            (host == HostUnix ? "Unix" : "Windows") + " hosts; left out");
    return true;
  };
  scan.items.erase(std::remove_if(scan.items.begin(), scan.items.end(), unstorable), scan.items.end());
}

}  // namespace vek::pack
