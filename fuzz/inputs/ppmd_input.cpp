// Feeds the input to the text model of method 2.9 as the decoder would: a
// block header, then range-coded bytes. The escape byte followed by 0 starts
// the next block header, by 2 ends the data; a model error resets the model
// and a block header follows. Every input is decoded twice, by two models,
// and both must agree: a model that read memory it never wrote would not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "base/error_state.h"
#include "decode/ppm_model.h"
#include "fuzz_inputs.h"

using namespace vek;

namespace {

constexpr size_t kMaxOutput = 256u << 10;
// Models of up to 8 MiB: quick to allocate under the sanitizers, and small
// models run out of memory sooner.
constexpr uint8_t kMemoryBytes = 8;

class InputSource final : public PpmByteSource {
 public:
  InputSource(const uint8_t* data, size_t size) : bytes_(data, data + size) {}
  uint8_t nextByte() override {
    if (pos_ < bytes_.size()) return bytes_[pos_++];
    ended_ = true;
    return 0;
  }
  // Caps the memory byte of a header at the position that starts a model.
  void capMemoryByte() {
    if (pos_ + 1 < bytes_.size() && (bytes_[pos_] & 0x20) != 0) bytes_[pos_ + 1] %= kMemoryBytes;
  }
  bool ended() const { return ended_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  bool ended_ = false;
};

// A hash of the decoded bytes and where the blocks ended.
uint64_t decodeInput(const uint8_t* data, size_t size) {
  InputSource input(data, size);
  PpmModel model;
  uint32_t escape = 2;
  uint64_t hash = 0xCBF29CE484222325u;
  auto mix = [&hash](uint32_t value) { hash = (hash ^ value) * 0x100000001B3u; };
  size_t produced = 0;
  while (!input.ended() && produced < kMaxOutput) {
    input.capMemoryByte();
    if (!model.init(input, escape)) {
      mix(0x100);
      continue;
    }
    while (!input.ended() && produced < kMaxOutput) {
      int c = model.decodeByte(input);
      if (c >= 0 && static_cast<uint32_t>(c) == escape) {
        const int code = model.decodeByte(input);
        if (code == 0) break;  // a block header follows
        if (code == 2) return hash;
        // 1 stands for the escape byte itself; the bytes after the other
        // codes are plain bytes to the model.
        if (code < 0) c = code;
      }
      if (c < 0) {
        mix(0x101);
        model.reset();
        break;
      }
      mix(static_cast<uint32_t>(c));
      produced++;
    }
  }
  return hash;
}

uint64_t decodeGuarded(const uint8_t* data, size_t size) {
  errorState.code = ExitSuccess;
  try {
    return decodeInput(data, size);
  } catch (VEK_EXIT) {
    // Model memory refused: the module's way out.
  } catch (const std::bad_alloc&) {
  }
  errorState.code = ExitSuccess;
  return 0;
}

}  // namespace

void vek::fuzzPpmdInput(const uint8_t* data, size_t size) {
  if (decodeGuarded(data, size) != decodeGuarded(data, size)) std::abort();
}
