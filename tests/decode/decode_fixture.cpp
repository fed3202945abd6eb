#include "decode_fixture.h"

#include <chrono>
#include <fstream>
#include <string>

#include "archive/archive_reader.h"

namespace fs = std::filesystem;

DecodeTest::DecodeTest() {
  static unsigned serial = 0;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  file_ = fs::temp_directory_path() /
          ("vek-decode-" + std::to_string(now) + "-" + std::to_string(++serial) + ".bin");
}

DecodeTest::~DecodeTest() {
  std::error_code ignored;
  fs::remove(file_, ignored);
}

std::vector<uint8_t> DecodeTest::decode(const std::vector<uint8_t>& packed, uint64_t expectedSize,
                                        bool solid, uint32_t version, size_t room) {
  {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    EXPECT_TRUE(out.good());
  }
  std::u16string name = file_.u16string();
  for (char16_t& c : name) {
    if (c == u'/') c = u'\\';
  }
  ArchiveReader reader;
  EXPECT_TRUE(reader.file().open(name.c_str()));

  std::vector<uint8_t> output(static_cast<size_t>(expectedSize) + room);
  stream.reset();
  stream.attach(&reader, nullptr);
  stream.packedLeft = static_cast<int64_t>(packed.size());
  stream.setMemoryOutput(output.data(), output.size());
  decoder.expectedSize = expectedSize;
  decoder.decode(version, solid);

  const size_t kept = output.size() - stream.memoryLeft;
  // The memory output drops a piece that does not fit; none may be lost.
  EXPECT_EQ(static_cast<int64_t>(kept), stream.unpackedWritten) << "output room too small";
  output.resize(kept);
  return output;
}

void appendMatch(std::vector<uint8_t>& data, uint32_t length, uint32_t distance) {
  if (distance == 0 || distance > data.size()) {
    ADD_FAILURE() << "distance " << distance << " reaches before the data";
    return;
  }
  for (uint32_t i = 0; i < length; i++) data.push_back(data[data.size() - distance]);
}

std::vector<uint8_t> noiseBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  uint32_t state = seed * 2654435761u + 1;
  for (uint8_t& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}
