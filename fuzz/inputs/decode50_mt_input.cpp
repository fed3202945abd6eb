// Feeds the input to the method 5.0 decoder on one thread and on two, as in
// fuzz_decode50: four bytes (little-endian) of unpacked size, then the
// packed stream. Aborts when the two raise different errors, or when a
// stream whose blocks all end where their headers say decodes to different
// bytes. Damaged block structure is decoded differently by design: blocks
// are handed out by their stated sizes before any is decoded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/error_state.h"
#include "crypt/crc32.h"
#include "decode/decoder.h"
#include "fuzz_inputs.h"
#include "packed_input.h"

using namespace vek;

namespace {

constexpr uint32_t kWindow = 256u << 10;
// Stated sizes are cut to this, as in fuzz_decode50, a little lower: the
// output is decoded twice.
constexpr uint32_t kMaxUnpackedSize = 16u << 20;

// What came out, by count and checksum.
class SummingSink : public ByteSink {
 public:
  void writeUnpacked(const uint8_t* source, size_t count) override {
    crc = crc32Update(crc, source, count);
    size += count;
  }
  uint32_t crc = 0;
  uint64_t size = 0;
};

struct Outcome {
  uint32_t crc = 0;
  uint64_t size = 0;
  int error = 0;  // the raised exit code, -1 for refused memory
  bool inPlace = false;
};

Outcome decodeOn(uint32_t threads, const uint8_t* packed, size_t packedSize, uint32_t unpackedSize) {
  Outcome outcome;
  errorState.code = ExitSuccess;
  SummingSink sink;
  try {
    Decoder decoder;
    decoder.threadCount = threads;
    decoder.threadedMinSize = 0;
    decoder.prepareWindow(kWindow, false);
    decoder.expectedSize = unpackedSize;
    PackedInput source(packed, packedSize);
    decoder.decode(source, sink, 50, false);
    outcome.inPlace = decoder.endedInPlace();
  } catch (VEK_EXIT code) {
    outcome.error = static_cast<int>(code);
  } catch (const std::bad_alloc&) {
    outcome.error = -1;
  }
  outcome.crc = sink.crc;
  outcome.size = sink.size;
  errorState.code = ExitSuccess;
  return outcome;
}

}  // namespace

void vek::fuzzDecode50MtInput(const uint8_t* data, size_t size) {
  if (size < 4) return;
  const uint32_t statedSize = static_cast<uint32_t>(data[0]) | data[1] << 8 | data[2] << 16 |
                              static_cast<uint32_t>(data[3]) << 24;
  const uint32_t unpackedSize = std::min(statedSize, kMaxUnpackedSize);
  const Outcome one = decodeOn(1, data + 4, size - 4, unpackedSize);
  const Outcome two = decodeOn(2, data + 4, size - 4, unpackedSize);
  if (one.error != two.error) {
    std::fprintf(stderr, "errors differ: %d on one thread, %d on two\n", one.error, two.error);
    std::abort();
  }
  if (one.inPlace && (one.size != two.size || one.crc != two.crc)) {
    std::fprintf(stderr, "output differs: %llu bytes crc %08x on one thread, %llu bytes crc %08x on two\n",
                 static_cast<unsigned long long>(one.size), one.crc, static_cast<unsigned long long>(two.size),
                 two.crc);
    std::abort();
  }
}
