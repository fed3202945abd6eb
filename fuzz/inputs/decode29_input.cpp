// Feeds the input to the method 2.9 decoder. The first four bytes
// (little-endian) are the entry's unpacked size, the rest is the packed
// stream; seeds made from archives carry both.
//
// The stream is decoded twice by one decoder: first as a non-solid entry
// in a 256 KiB window, then again as the next entry of a solid stream,
// whose stated dictionary grows the window to 1 MiB with the first
// entry's bytes kept. So the second pass starts in whatever state the
// first left: tables, block kind, filter definitions, window contents.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/error_state.h"
#include "base/grow_array.h"
#include "decode/decoder.h"
#include "fuzz_inputs.h"
#include "packed_input.h"

using namespace vek;

namespace {

constexpr uint32_t kFirstWindow = 256u << 10;
constexpr uint32_t kSecondWindow = 1u << 20;
// Of each piece of output, at most this much is copied.
constexpr size_t kMaxMemoryOutput = 4u << 20;
// Stated sizes are cut to this: a few kilobytes of repeated matches, or a
// text model given code bytes it reads slowly, can fill gigabytes, which
// takes minutes under the sanitizers (the model decodes far slower than
// LZ), and the code that stops the output at the stated size runs the same
// at any size. Eight times the larger window still wraps it often.
constexpr uint32_t kMaxUnpackedSize = 8u << 20;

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

void decodeEntry(Decoder& decoder, const uint8_t* packed, size_t packedSize, uint32_t unpackedSize,
                 bool solid) {
  PackedInput source(packed, packedSize);
  CopyingSink sink;
  decoder.expectedSize = unpackedSize;
  decoder.decode(source, sink, 29, solid);
}

}  // namespace

void vek::fuzzDecode29Input(const uint8_t* data, size_t size) {
  if (size < 4) return;
  const uint32_t statedSize = static_cast<uint32_t>(data[0]) | data[1] << 8 | data[2] << 16 |
                              static_cast<uint32_t>(data[3]) << 24;
  const uint32_t unpackedSize = std::min(statedSize, kMaxUnpackedSize);
  errorState.code = ExitSuccess;
  try {
    Decoder decoder;
    decoder.prepareWindow(kFirstWindow, false);
    decodeEntry(decoder, data + 4, size - 4, unpackedSize, false);
    decoder.prepareWindow(kSecondWindow, true);
    decodeEntry(decoder, data + 4, size - 4, unpackedSize, true);
  } catch (VEK_EXIT) {
    // A raised error: the module's normal way out of damaged data.
  } catch (const std::bad_alloc&) {
    // Refused memory.
  }
  errorState.code = ExitSuccess;
}
