/*
 * Generates sample contents and checks that packing and unpacking give them back. put() writes a
 * file under the scratch folder's "in" and keeps its bytes in `files`; packAndUnpack() packs that
 * folder and reads the archive, and expectAllBack() compares the result with `files`. A test
 * therefore puts its files first, and can then pack the same set several times with different
 * options.
 */
#include "round_trip_fixture.h"

#include <gtest/gtest.h>

#include "scratch_folder.h"

namespace vek::pack {

std::string textLike(size_t size, uint32_t seed) {
  static const char* const kWords[] = {"the ", "archive ", "window ", "of ", "match ", "distance ",
                                       "and ", "literal ", "table\n", "block ", "a ", "length "};
  std::string text;
  uint32_t state = seed * 2654435761u + 1;
  while (text.size() < size) {
    state = state * 1103515245u + 12345u;
    // The low bits of this generator repeat with short periods, so the word is chosen from bit 16
    // up.
    text += kWords[(state >> 16) % 12];
  }
  text.resize(size);
  return text;
}

std::string elfLike(size_t size) {
  std::string image = {'\x7f', 'E', 'L', 'F', 2, 1, 1, 0};
  image.resize(18, '\0');
  image += '\x3e';  // x86-64
  image += '\0';
  uint32_t state = 7;
  while (image.size() < size) {
    state = state * 1103515245u + 12345u;
    const uint32_t target = 0x1000 + (state >> 20) % 64 * 0x40;
    // The operand counts from the end of the five-byte instruction, so the size is read before the
    // opcode is added. At offset 20, target 0x1000 gives 4096 - 25 = 4071; from elsewhere the same
    // target gives other bytes.
    const int32_t relative = static_cast<int32_t>(target - static_cast<uint32_t>(image.size() + 5));
    image += (state & 0x100) ? '\xe8' : '\xe9';
    for (int i = 0; i < 4; i++) image += static_cast<char>(relative >> (8 * i));
    image += "\x48\x89\xc7\x31\xc0";
  }
  image.resize(size);
  return image;
}

std::string audioLike(size_t samples) {
  std::string audio;
  int left = 0, right = 0;
  uint32_t state = 3;
  for (size_t i = 0; i < samples; i++) {
    state = state * 1103515245u + 12345u;
    left += static_cast<int>((state >> 16) % 9) - 4;
    right += static_cast<int>((state >> 24) % 7) - 3;
    for (int value : {left, right}) {
      // Low byte first, in two's complement: -4 becomes 0xFC 0xFF.
      audio += static_cast<char>(value & 0xFF);
      audio += static_cast<char>((value >> 8) & 0xFF);
    }
  }
  return audio;
}

std::string armLike(size_t words) {
  std::string code;
  for (size_t i = 0; i < words; i++) {
    if (i % 3 == 0) {
      // Offsets count in words, so subtracting i lets scattered branches share five targets: word
      // 3 gives 0x460 - 3 = 0x45D, stored as 5D 04 00. Once i passes the target the difference
      // wraps, and its low 24 bits hold the negative offset.
      const uint32_t target = static_cast<uint32_t>((0x400 + (i % 5) * 0x20) - i);
      code += static_cast<char>(target & 0xFF);
      code += static_cast<char>((target >> 8) & 0xFF);
      code += static_cast<char>((target >> 16) & 0xFF);
      code += '\xeb';
    } else {
      code += "\x04\xe0\x2d\xe5";
    }
  }
  return code;
}

UnpackedArchive RoundTripTest::packAndUnpack(const std::vector<std::string>& options, uint32_t threads) {
  std::vector<std::string> arguments = options;
  arguments.push_back(scratch.text("in"));
  pack("out.vek", arguments);
  return unpackArchive(scratch.text("out.vek"), threads);
}

void RoundTripTest::put(const std::string& name, const std::string& bytes) {
  scratch.write("in/" + name, bytes);
  files[name] = bytes;
}

void RoundTripTest::expectAllBack(const UnpackedArchive& archive) {
  ASSERT_TRUE(archive.opened);
  size_t seen = 0;
  for (const UnpackedEntry& entry : archive.files) {
    const auto original = files.find(entry.name);
    // Must stop on an unknown name, as the lines below dereference the iterator.
    ASSERT_NE(original, files.end()) << entry.name;
    EXPECT_TRUE(entry.checksumMatches) << entry.name;
    EXPECT_EQ(entry.bytes.size(), original->second.size()) << entry.name;
    EXPECT_TRUE(entry.bytes == original->second) << entry.name << " differs";
    seen++;
  }
  // The loop sees only entries that are in the archive; a file that is missing from it shows up in
  // this count.
  EXPECT_EQ(seen, files.size());
}

void RoundTripTest::putMixedTree() {
  put("prose.txt", textLike(300000, 1));
  put("small.txt", "a few words, a few words, a few words again");
  put("empty", "");
  put("one", "x");
  put("noise.bin", patternBytes(50000, 9));
  put("program", elfLike(200000));
  put("runs.bin", std::string(70000, '\0') + std::string(9000, 'z') + textLike(5000, 2) + std::string(5000, '\0'));
}

}  // namespace vek::pack
