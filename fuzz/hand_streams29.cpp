// hand_streams29 OUTDIR: writes valid method 2.9 streams built symbol by
// symbol, as seeds for fuzz_decode29 (its input form: the unpacked size as
// four little-endian bytes, then the stream). Between them they use every
// kind of LZ symbol, fresh and delta table sets, low-distance repeats, the
// standard filters, distances past the first window and PPMd blocks of
// known code bytes, so the fuzzer starts from streams that decode far.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "compress/filter_program29.h"
#include "stream29.h"

using namespace vek;

namespace {

// A stream and the number of bytes it decodes to.
struct Seed {
  Stream29 stream;
  uint32_t size = 0;

  void literals(const std::vector<uint8_t>& bytes) {
    stream.literals(bytes);
    size += static_cast<uint32_t>(bytes.size());
  }
  void match(uint32_t length, uint32_t distance, LowBits low = LowBits::Code) {
    stream.match(length, distance, low);
    size += length;
  }
  void shortMatch(uint32_t distance) {
    stream.shortMatch(distance);
    size += 2;
  }
  void repMatch(uint32_t index, uint32_t length) {
    stream.repMatch(index, length);
    size += length;
  }
  void end() { stream.endOfBlock(Stream29::BlockEnd::EntryEnds); }
};

// Bytes without short repeats, with the call and jump opcodes the x86
// filters look for.
std::vector<uint8_t> codeBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < count; i++) {
    state = state * 1103515245u + 12345u;
    bytes[i] = i % 13 == 0 ? 0xE8 : i % 29 == 0 ? 0xE9 : static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

std::vector<uint8_t> text(const char* words) {
  return std::vector<uint8_t>(words, words + std::char_traits<char>::length(words));
}

// A new definition of a standard filter on `length` bytes `start` ahead.
FilterCode standard(FilterKind29 kind, uint32_t start, uint32_t length) {
  FilterCode code;
  code.blockStart = start;
  code.hasLength = true;
  code.blockLength = length;
  code.program = pack::standardFilterProgram29(kind);
  return code;
}

bool write(const std::string& path, Seed& seed) {
  const std::vector<uint8_t> bytes = seed.stream.takeEntry();
  const uint8_t size[4] = {static_cast<uint8_t>(seed.size), static_cast<uint8_t>(seed.size >> 8),
                           static_cast<uint8_t>(seed.size >> 16), static_cast<uint8_t>(seed.size >> 24)};
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(size, 1, 4, file) == 4 &&
                  std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

Seed literalsOnly() {
  Seed s;
  s.stream.tables();
  s.literals(text("a stream of nothing but literal bytes, one code each"));
  s.end();
  return s;
}

// Every match kind, the repeated distances and the last length, over
// three table sets: fresh, delta, and fresh in a code-length alphabet
// with zero runs and lengths of 15.
Seed matchesAcrossTables() {
  Seed s;
  s.stream.tables();
  s.literals(codeBytes(300, 1));
  s.match(3, 1);
  s.match(9, 3);
  s.match(40, 8);
  s.match(258, 299);
  for (uint32_t distance : {1u, 5u, 9u, 17u, 33u, 65u, 129u, 256u}) s.shortMatch(distance);
  s.repMatch(0, 7);
  s.repMatch(2, 19);
  s.repMatch(3, 257);
  s.stream.repeatLast();
  s.size += 257;
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  s.stream.tables(Tables29(), true);
  s.literals({1, 2, 3});
  s.repMatch(1, 2);
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  Tables29 unusual;
  unusual.bitLen = {2, 5, 0, 0, 3, 0, 3, 0, 0, 2, 0, 0, 0, 5, 0, 15, 0, 0, 3, 15};
  unusual.main.assign(299, 0);
  for (uint32_t i = 0; i <= 256; i++) unusual.main[i] = 9;
  unusual.main[271] = 4;
  unusual.main[272] = 13;
  unusual.dist.assign(60, 0);
  unusual.dist[0] = 1;
  unusual.dist[5] = 1;
  unusual.lowDist.assign(17, 6);
  unusual.repLen.assign(28, 6);
  s.stream.tables(unusual);
  s.literals(text("after a third set of tables"));
  s.match(3, 1);
  s.match(4, 7);
  s.end();
  return s;
}

// Long distances whose low bits come from symbol 16 for sixteen matches.
Seed lowDistanceRepeat() {
  Seed s;
  s.stream.tables();
  s.literals(codeBytes(0x1000, 2));
  for (uint32_t i = 0; i < 40; i++) s.match(200, 0x1000);
  s.match(20, 0x1235);
  s.match(21, 0x2345, LowBits::Repeat);
  for (uint32_t i = 0; i < 15; i++) s.match(22, 0x1005 + 0x100 * i);
  s.match(30, 0x777);
  s.end();
  return s;
}

// One block of each standard filter, a call by number, and a program the
// decoder does not know.
Seed filters() {
  Seed s;
  s.stream.tables();
  s.stream.filter(standard(StdE8, 0, 500));
  s.stream.filter(standard(StdE8E9, 520, 700));
  s.stream.filter(standard(StdItanium, 1300, 480));
  FilterCode delta = standard(StdDelta, 1800, 600);
  delta.registers = {{0, 4}};
  s.stream.filter(delta);
  FilterCode rgb = standard(StdRgb, 2400, 900);
  rgb.registers = {{0, 3 * 30 + 3}, {1, 0}};
  s.stream.filter(rgb);
  FilterCode audio = standard(StdAudio, 3300, 800);
  audio.registers = {{0, 2}};
  s.stream.filter(audio);
  FilterCode again;
  again.hasNumber = true;
  again.number = 1;
  again.blockStart = 4200;
  again.hasLength = true;
  again.blockLength = 300;
  s.stream.filter(again);
  FilterCode unknown = standard(StdE8, 4600, 100);
  unknown.program = pack::bytesWithCrc29(53, 0x12345678, 1, true);
  s.stream.filter(unknown);
  s.literals(codeBytes(5000, 3));
  s.end();
  return s;
}

// Output past the first window and a match reaching back further than
// that, with a filter on the far side.
Seed farDistance() {
  Seed s;
  s.stream.tables();
  s.literals(codeBytes(0x1000, 4));
  while (s.size < 0x50000) s.match(258, 0x1000);
  s.match(200, 0x48000);
  s.stream.filter(standard(StdE8E9, 0x100, 3000));
  s.literals(codeBytes(4000, 5));
  s.end();
  return s;
}

// An entry that ends announcing new tables for the next: the fuzz
// target's solid pass starts with them.
Seed newTablesNext() {
  Seed s;
  s.stream.tables();
  s.literals(text("the next entry brings its own tables"));
  s.match(30, 4);
  s.stream.endOfBlock(Stream29::BlockEnd::EntryEndsNewTables);
  return s;
}

// An LZ block, then a PPMd block of a new model whose code bytes are all
// 0: its likeliest byte again and again.
Seed ppmAfterLz() {
  Seed s;
  s.stream.tables();
  s.literals(text("literal bytes before the model's"));
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  std::vector<uint8_t> block = {0xA5, 0x01};
  block.resize(block.size() + 600, 0);
  s.stream.ppmBytes(block);
  s.size += 0x10000;
  return s;
}

// A PPMd block whose escape byte is 0, the byte that zero code bytes give:
// the escape and then code 0, a table set read from the zero bytes where
// the model left off.
Seed ppmEscapeZero() {
  Seed s;
  std::vector<uint8_t> block = {0xE1, 0x00, 0x00};
  block.resize(block.size() + 64, 0);
  s.stream.ppmBytes(block);
  s.size = 100;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hand_streams29 OUTDIR\n");
    return 2;
  }
  const struct {
    const char* name;
    Seed (*make)();
  } seeds[] = {
      {"literals", literalsOnly}, {"matches", matchesAcrossTables}, {"low-repeat", lowDistanceRepeat},
      {"filters", filters},       {"far", farDistance},             {"new-tables-next", newTablesNext},
      {"ppm-after-lz", ppmAfterLz}, {"ppm-escape-zero", ppmEscapeZero},
  };
  for (const auto& seed : seeds) {
    const std::string path = std::string(argv[1]) + "/hand-" + seed.name;
    Seed made = seed.make();
    if (!write(path, made)) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
