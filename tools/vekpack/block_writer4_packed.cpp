// The compressed entries of BlockArchiveWriter.
#include <algorithm>

#include "block_writer4.h"
#include "crypt/crc32.h"
#include "dictionary_choice.h"
#include "entry_data_writer.h"
#include "filter_choice29.h"
#include "input_file.h"
#include "pack_error.h"
#include "ppm_choice29.h"

namespace vek::pack {

namespace {

// The older method's dictionary is at most 4 MiB, and the compressor's
// window is never larger than an entry's.
constexpr uint64_t kLargestDictionary = 4u << 20;
constexpr uint64_t kHighSizes = uint64_t{1} << 32;

// The packed data is written behind a header that already states a size;
// the bound leaves room for any outcome of the compressor, and the header
// is rewritten with the true size afterwards.
uint64_t packedSizeBound(uint64_t size) { return size + size / 2 + (1u << 16); }

char methodCharacter(uint32_t method) { return static_cast<char>('0' + method); }

}  // namespace

StreamCompressor29& BlockArchiveWriter::compressor() {
  if (!compressor_) {
    const uint64_t needed = options_.solid ? totalInput_ : largestInput_;
    const uint64_t window = dictionaryFor(needed, std::min(options_.dictionarySize, kLargestDictionary));
    compressor_ = std::make_unique<StreamCompressor29>(options_.method, static_cast<uint32_t>(window));
  }
  return *compressor_;
}

void BlockArchiveWriter::writeCompressedFile(BlockEntry& entry, const std::string& source, uint64_t size) {
  const BlockEntry stored = entry;
  const bool continuing = options_.solid && solidStarted_;
  const uint64_t limit = std::min(options_.dictionarySize, kLargestDictionary);
  const uint64_t dictionary = options_.solid ? limit : dictionaryFor(size, limit);
  if (continuing) entry.flags |= EntrySolid;
  entry.flags |= blockDictionaryFlags(dictionary);
  entry.method = methodCharacter(options_.method);
  const uint8_t* key = encryptData(entry);
  entry.unpackedSize = size;
  const uint64_t bound = packedSizeBound(size);
  entry.packedSize = key != nullptr ? paddedSize(bound) : bound;
  entry.largeSizes = entry.packedSize >= kHighSizes;
  const size_t headerSize = buildEntryBlock(entry).size();
  beginData(entry);

  EntryDataWriter data(dataOutput(), key, 128, cipher_ != nullptr ? cipher_->iv() : CipherBlock{});
  StreamCompressor29& packer = compressor();
  auto movePacked = [&] {
    std::vector<uint8_t>& packed = packer.output();
    data.write(packed.data(), packed.size());
    packed.clear();
  };
  InputFile input(source);
  uint32_t crc = 0xFFFFFFFF;
  uint64_t left = size;
  while (left > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(left, buffer_.size()));
    const size_t got = input.read(buffer_.data(), want);
    if (got == 0) break;
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer_.data());
    // The file's first bytes tell how to code it: text in a PPMd block,
    // anything else by LZ with the filter that suits it.
    if (left == size) {
      const PpmPlan29 ppm = choosePpm29(options_, bytes, got);
      packer.beginEntry(size, continuing, ppm.enabled ? FilterPlan29{} : chooseFilter29(options_.filter, bytes, got, dictionary),
                        ppm);
    }
    crc = crc32Update(crc, bytes, got);
    packer.write(bytes, got);
    movePacked();
    left -= got;
    progress_.addBytes(got);
  }
  char probe;
  if (left != 0 || input.read(&probe, 1) != 0) throw PackError("'" + source + "' changed while it was read");
  packer.finishEntry();
  movePacked();

  // Nothing gained: the file goes in as it is. A solid stream cannot drop
  // it, since later files may refer to its bytes, and neither can a volume
  // set once the data has filled a volume.
  if (!options_.solid && data.taken() >= size && abandonData()) {
    entry = stored;
    writeWithFile(entry, source, size);
    return;
  }
  entry.packedSize = data.finish();
  entry.crc32 = ~crc;
  if (buildEntryBlock(entry).size() != headerSize) {
    throw PackError("the packed data of '" + source + "' outgrew its size field");
  }
  endData(entry);
  if (options_.solid) solidStarted_ = true;
}

void BlockArchiveWriter::writeCompressedBytes(BlockEntry& entry, const std::string& bytes) {
  StreamCompressor29& packer = compressor();
  packer.beginEntry(bytes.size(), false, FilterPlan29());
  packer.write(bytes.data(), bytes.size());
  packer.finishEntry();
  std::vector<uint8_t> packed;
  packed.swap(packer.output());
  if (packed.size() >= bytes.size()) {
    writeWithBytes(entry, bytes);
    return;
  }
  entry.flags |= blockDictionaryFlags(dictionaryFor(bytes.size(), std::min(options_.dictionarySize, kLargestDictionary)));
  entry.method = methodCharacter(options_.method);
  const uint8_t* key = encryptData(entry);
  entry.unpackedSize = bytes.size();
  entry.packedSize = key != nullptr ? paddedSize(packed.size()) : packed.size();
  entry.crc32 = ~crc32Update(0xFFFFFFFF, bytes.data(), bytes.size());
  beginData(entry);
  EntryDataWriter data(dataOutput(), key, 128, cipher_ != nullptr ? cipher_->iv() : CipherBlock{});
  data.write(packed.data(), packed.size());
  data.finish();
  endData(entry);
}

}  // namespace vek::pack
