#include "packed_decoding.h"

#include <algorithm>
#include <cstring>

#include "format/compression_info.h"

namespace vek {

namespace {

class StringSource : public ByteSource {
 public:
  explicit StringSource(const std::string& bytes) : bytes_(bytes) {}
  int64_t readPacked(uint8_t* destination, size_t count) override {
    const size_t piece = std::min(count, bytes_.size() - position_);
    std::memcpy(destination, bytes_.data() + position_, piece);
    position_ += piece;
    return static_cast<int64_t>(piece);
  }

 private:
  const std::string& bytes_;
  size_t position_ = 0;
};

class StringSink : public ByteSink {
 public:
  void writeUnpacked(const uint8_t* source, size_t count) override {
    bytes.append(reinterpret_cast<const char*>(source), count);
  }
  std::string bytes;
};

std::string decodeWith(Decoder& decoder, const std::string& packed, uint32_t dictionary, uint32_t version, bool solid,
                       uint64_t unpackedSize) {
  decoder.prepareWindow(dictionary, solid);
  decoder.expectedSize = unpackedSize;
  StringSource source(packed);
  StringSink sink;
  decoder.decode(source, sink, version, solid);
  return sink.bytes;
}

}  // namespace

std::string decodePacked(Decoder& decoder, const std::string& packed, uint64_t compression, uint64_t unpackedSize) {
  const CompressionInfo info = unpackCompressionInfo(compression);
  return decodeWith(decoder, packed, static_cast<uint32_t>(info.dictionary), info.version, info.solid,
                    unpackedSize);
}

std::string decodePacked29(Decoder& decoder, const std::string& packed, uint32_t dictionary, bool solid,
                           uint64_t unpackedSize) {
  return decodeWith(decoder, packed, dictionary, 29, solid, unpackedSize);
}

}  // namespace vek
