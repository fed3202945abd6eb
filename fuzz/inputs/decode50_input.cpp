// Feeds the input to the method 5.0 decoder as one non-solid entry's packed
// data. The first four bytes (little-endian) are the entry's unpacked size,
// the rest is the packed stream; seeds made from archives carry both.
//
// Each input is decoded twice: into a fresh 256 KiB window and into a
// 16 MiB window made of fragments of uneven sizes, so that both the
// contiguous and the split window see every stream. The large window's
// decoder serves every input of the process, as one decoder serves the
// non-solid entries of a real run: a fresh 16 MiB window per input would
// cost most of the time under ASan. Its window then holds older inputs'
// bytes, which can change output bytes but not where the decoder reads or
// writes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/error_state.h"
#include "base/grow_array.h"
#include "decode/decoder.h"
#include "fuzz_inputs.h"
#include "packed_input.h"

using namespace vek;

namespace {

constexpr uint32_t kSmallWindow = 256u << 10;
constexpr uint32_t kSplitWindow = 16u << 20;
// Refusing blocks above this makes the 16 MiB window three fragments of
// about 6.0, 5.8 and 4.2 MiB, none on a power of two.
constexpr size_t kLargestBlock = 6u << 20;
// Of each piece of output, at most this much is copied.
constexpr size_t kMaxMemoryOutput = 4u << 20;
// Stated sizes are cut to this: a few kilobytes of repeated matches can
// fill gigabytes, which takes minutes under the sanitizers, and the code
// that stops the output at the stated size runs the same at any size.
constexpr uint32_t kMaxUnpackedSize = 64u << 20;

void* allocateFragments(size_t bytes) {
  return bytes > kLargestBlock ? nullptr : std::calloc(bytes, 1);
}

// Copies the start of every piece handed out, so that the sanitizers see
// the decoder's output read wherever it lies.
class CopyingSink : public ByteSink {
 public:
  CopyingSink() { copy_.resize(kMaxMemoryOutput); }
  void writeUnpacked(const uint8_t* source, size_t count) override {
    std::memcpy(copy_.data(), source, std::min(count, copy_.size()));
  }

 private:
  GrowArray<uint8_t> copy_;
};

void decodeWith(Decoder& decoder, const uint8_t* packed, size_t packedSize, uint32_t unpackedSize) {
  PackedInput source(packed, packedSize);
  CopyingSink sink;
  decoder.expectedSize = unpackedSize;
  decoder.decode(source, sink, 50, false);
}

void decodeSmall(const uint8_t* packed, size_t packedSize, uint32_t unpackedSize) {
  Decoder decoder;
  decoder.prepareWindow(kSmallWindow, false);
  decodeWith(decoder, packed, packedSize, unpackedSize);
}

void decodeSplit(const uint8_t* packed, size_t packedSize, uint32_t unpackedSize) {
  static Decoder* const decoder = [] {
    auto* made = new Decoder;
    made->allocateWindow = allocateFragments;
    made->prepareWindow(kSplitWindow, false);
    if (!made->isSplit()) std::abort();
    return made;
  }();
  decodeWith(*decoder, packed, packedSize, unpackedSize);
}

}  // namespace

void vek::fuzzDecode50Input(const uint8_t* data, size_t size) {
  if (size < 4) return;
  const uint32_t statedSize = static_cast<uint32_t>(data[0]) | data[1] << 8 | data[2] << 16 |
                              static_cast<uint32_t>(data[3]) << 24;
  const uint32_t unpackedSize = std::min(statedSize, kMaxUnpackedSize);
  for (auto* decode : {decodeSmall, decodeSplit}) {
    errorState.code = ExitSuccess;
    try {
      decode(data + 4, size - 4, unpackedSize);
    } catch (VEK_EXIT) {
      // A raised error: the module's normal way out of damaged data.
    } catch (const std::bad_alloc&) {
      // Refused memory.
    }
  }
  errorState.code = ExitSuccess;
}
