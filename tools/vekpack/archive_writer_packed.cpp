// The compressed entries of ArchiveWriter.
#include <algorithm>
#include <optional>

#include "archive_writer.h"
#include "content_hash.h"
#include "dictionary_choice.h"
#include "entry_data_writer.h"
#include "field_buffer.h"
#include "filter_choice.h"
#include "format/compression_info.h"
#include "input_file.h"
#include "pack_error.h"

namespace vek::pack {

namespace {

// The window never grows beyond this, whatever the dictionary: it costs
// five bytes of memory per byte. Larger dictionaries are still declared, and
// readers allocate them.
constexpr uint64_t kLargestWindow = 256u << 20;

// Packed data of at most this size is kept in memory until its entry is done.
constexpr size_t kPackedInMemory = 32u << 20;

// Larger packed data is written behind a header that already states its
// size; the size field is made wide enough for any outcome of the compressor.
uint64_t packedSizeBound(uint64_t size) { return size + size / 2 + (1u << 16); }

}  // namespace

StreamCompressor& ArchiveWriter::compressor() {
  if (!compressor_) {
    const uint64_t needed = options_.solid ? totalInput_ : largestInput_;
    const uint64_t window = std::min(dictionaryFor(needed, options_.dictionarySize), kLargestWindow);
    compressor_ = std::make_unique<StreamCompressor>(options_.method, static_cast<uint32_t>(window));
  }
  return *compressor_;
}

void ArchiveWriter::writeCompressedFile(EntryHeader& header, const std::string& source, uint64_t size) {
  EntryHeader stored = header;
  CipherBlock iv{};
  const ArchiveCipher* cipher = encryptData(header, iv);
  const bool continuing = options_.solid && solidStarted_;
  const uint64_t dictionary =
      options_.solid ? options_.dictionarySize : dictionaryFor(size, options_.dictionarySize);
  header.compression =
      packCompressionInfo({.solid = continuing, .method = options_.method, .dictionary = dictionary});
  header.checksum.kind = options_.checksum;
  header.dataArea = true;
  header.unpackedSize = size;

  // Packed data is held back until the entry is done, so that the header
  // states its size in the shortest form. Beyond kPackedInMemory it goes
  // out behind a header whose size field has room for any outcome.
  std::vector<uint8_t> held;
  std::optional<EntryDataWriter> streaming;
  StreamCompressor& packer = compressor();
  auto movePacked = [&] {
    std::vector<uint8_t>& packed = packer.output();
    if (!streaming && held.size() + packed.size() > kPackedInMemory) {
      header.dataSize = paddedSize(packedSizeBound(size));
      header.dataSizeWidth = varintLength(header.dataSize);
      beginData(header, cipher);
      streaming.emplace(dataOutput(), cipher, iv);
      streaming->write(held.data(), held.size());
      std::vector<uint8_t>().swap(held);
    }
    if (streaming) {
      streaming->write(packed.data(), packed.size());
    } else {
      held.insert(held.end(), packed.begin(), packed.end());
    }
    packed.clear();
  };

  InputFile input(source);
  hash_.init(hashTypeOf(options_.checksum), hashThreads_);
  uint64_t left = size;
  while (left > 0) {
    const size_t want = left < buffer_.size() ? static_cast<size_t>(left) : buffer_.size();
    const size_t got = input.read(buffer_.data(), want);
    if (got == 0) break;
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer_.data());
    // The file's first bytes tell whether it is a program worth filtering.
    if (left == size) packer.beginEntry(size, continuing, chooseFilter(options_.filter, bytes, got, dictionary));
    hash_.update(bytes, got);
    packer.write(bytes, got);
    movePacked();
    left -= got;
    progress_.addBytes(got);
  }
  char probe;
  if (left != 0 || input.read(&probe, 1) != 0) throw PackError("'" + source + "' changed while it was read");
  packer.finishEntry();
  movePacked();

  const uint64_t packedSize = streaming ? streaming->taken() : held.size();
  // Nothing gained: the file goes in as it is. A solid stream cannot drop
  // it, since later files may refer to its bytes, and neither can a volume
  // set once the data has filled a volume.
  if (!options_.solid && packedSize >= size && (!streaming || abandonData())) {
    header = stored;
    writeWithFile(header, source, size);
    return;
  }
  header.checksum = finishedChecksum(cipher);
  if (streaming) {
    const uint64_t areaSize = streaming->finish();
    if (areaSize > header.dataSize) throw PackError("the packed data of '" + source + "' outgrew its size field");
    header.dataSize = areaSize;
  } else {
    header.dataSize = cipher != nullptr ? paddedSize(packedSize) : packedSize;
    beginData(header, cipher);
    EntryDataWriter data(dataOutput(), cipher, iv);
    data.write(held.data(), held.size());
    data.finish();
  }
  endData(header);
  if (options_.solid) solidStarted_ = true;
}

void ArchiveWriter::writeCompressedBytes(EntryHeader& header, const std::string& bytes) {
  StreamCompressor& packer = compressor();
  packer.beginEntry(bytes.size(), false, FilterPlan());
  packer.write(bytes.data(), bytes.size());
  packer.finishEntry();
  std::vector<uint8_t> packed;
  packed.swap(packer.output());
  if (packed.size() >= bytes.size()) {
    writeWithBytes(header, bytes);
    return;
  }
  CipherBlock iv{};
  const ArchiveCipher* cipher = encryptData(header, iv);
  hash_.init(hashTypeOf(options_.checksum), hashThreads_);
  hash_.update(bytes.data(), bytes.size());
  header.checksum = finishedChecksum(cipher);
  header.compression = packCompressionInfo(
      {.method = options_.method, .dictionary = dictionaryFor(bytes.size(), options_.dictionarySize)});
  header.dataArea = true;
  header.dataSize = cipher != nullptr ? paddedSize(packed.size()) : packed.size();
  header.unpackedSize = bytes.size();
  beginData(header, cipher);
  EntryDataWriter data(dataOutput(), cipher, iv);
  data.write(packed.data(), packed.size());
  data.finish();
  endData(header);
}

}  // namespace vek::pack
