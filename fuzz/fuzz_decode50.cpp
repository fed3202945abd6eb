// Feeds the input to the method 5.0 decoder as one non-solid entry's packed
// data. The first four bytes (little-endian) are the entry's unpacked size,
// the rest is the packed stream; seeds made from archives carry both.
//
// Each input is decoded twice: into a fresh 256 KiB window with the output
// in memory, and into a 16 MiB window made of fragments of uneven sizes with
// the output discarded, so that both the contiguous and the split window
// see every stream. The large window's decoder serves every input of the
// process, as one decoder serves the non-solid entries of a real run: a
// fresh 16 MiB window per input would cost most of the time under ASan.
// Its window then holds older inputs' bytes, which can change output bytes
// but not where the decoder reads or writes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "archive/archive_reader.h"
#include "archive/packed_stream.h"
#include "base/error_state.h"
#include "base/grow_array.h"
#include "crypt/data_hash.h"
#include "decode/decoder.h"
#include "fuzz_support.h"

namespace {

constexpr uint32_t kSmallWindow = 256u << 10;
constexpr uint32_t kSplitWindow = 16u << 20;
// Refusing blocks above this makes the 16 MiB window three fragments of
// about 6.0, 5.8 and 4.2 MiB, none on a power of two.
constexpr size_t kLargestBlock = 6u << 20;
// Output beyond this is counted and hashed, not kept.
constexpr size_t kMaxMemoryOutput = 4u << 20;
// Stated sizes are cut to this: a few kilobytes of repeated matches can
// fill gigabytes, which takes minutes under the sanitizers, and the code
// that stops the output at the stated size runs the same at any size.
constexpr uint32_t kMaxUnpackedSize = 64u << 20;

void* allocateFragments(size_t bytes) {
  return bytes > kLargestBlock ? nullptr : std::calloc(bytes, 1);
}

// Decodes into `decoder`, whose stream is `stream`, from the reader's start.
void decodeFrom(ArchiveReader& reader, PackedStream& stream, Decoder& decoder, int64_t packedSize,
                uint32_t unpackedSize) {
  reader.file().seek(0, SeekBegin);
  stream.attach(&reader, nullptr);
  stream.packedLeft = packedSize;
  stream.dataHash.init(HashCrc32, 1);
  decoder.expectedSize = unpackedSize;
  decoder.decode(50, false);
}

void decodeSmall(ArchiveReader& reader, int64_t packedSize, uint32_t unpackedSize) {
  PackedStream stream;
  GrowArray<uint8_t> memory;
  memory.resize(std::min<size_t>(unpackedSize, kMaxMemoryOutput));
  stream.setMemoryOutput(memory.data(), memory.size());
  Decoder decoder(stream);
  decoder.prepareWindow(kSmallWindow, false);
  decodeFrom(reader, stream, decoder, packedSize, unpackedSize);
}

void decodeSplit(ArchiveReader& reader, int64_t packedSize, uint32_t unpackedSize) {
  static PackedStream stream;
  static Decoder* const decoder = [] {
    auto* made = new Decoder(stream);
    made->allocateWindow = allocateFragments;
    made->prepareWindow(kSplitWindow, false);
    if (!made->isSplit()) std::abort();
    return made;
  }();
  stream.reset();
  stream.discardOutput = 1;
  decodeFrom(reader, stream, *decoder, packedSize, unpackedSize);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  installSilentInterface();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t statedSize = static_cast<uint32_t>(data[0]) | data[1] << 8 | data[2] << 16 |
                              static_cast<uint32_t>(data[3]) << 24;
  const uint32_t unpackedSize = std::min(statedSize, kMaxUnpackedSize);
  const char16_t* name = writeScratchFile(data + 4, size - 4);
  for (auto* decodeWith : {decodeSmall, decodeSplit}) {
    errorState.code = ExitSuccess;
    try {
      ArchiveReader reader;
      if (!reader.file().open(name)) std::abort();
      decodeWith(reader, static_cast<int64_t>(size - 4), unpackedSize);
    } catch (VEK_EXIT) {
      // A raised error: the module's normal way out of damaged data.
    } catch (const std::bad_alloc&) {
      // Refused memory.
    }
  }
  errorState.code = ExitSuccess;
  return 0;
}
