#include "compress/filter_transform.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace vek::pack {

namespace {

using Bytes = std::vector<uint8_t>;

// The reader's side of each transform, written apart from the writer's:
// E8/E9 addresses turn from absolute back into relative, ARM branch fields
// lose the instruction's word position again, and delta bytes, stored
// channel by channel as negated differences, return to their places. The
// forward forms are checked against these.
void inverseE8(Bytes& data, uint32_t fileOffset, bool withJumps) {
  const uint8_t second = withJumps ? 0xE9 : 0xE8;
  for (int64_t i = 0; i < static_cast<int64_t>(data.size()) - 4;) {
    const uint8_t b = data[i++];
    if (b != 0xE8 && b != second) continue;
    const int32_t offset = static_cast<int32_t>((fileOffset + i) & 0xFFFFFF);
    int32_t address = static_cast<int32_t>(data[i] | data[i + 1] << 8 | data[i + 2] << 16 | uint32_t{data[i + 3]} << 24);
    if (address < 0 && address + offset >= 0) {
      address += 0x1000000;
    } else if (address >= 0 && address < 0x1000000) {
      address -= offset;
    } else {
      i += 4;
      continue;
    }
    for (int k = 0; k < 4; k++) data[i + k] = static_cast<uint8_t>(static_cast<uint32_t>(address) >> (8 * k));
    i += 4;
  }
}

void inverseArm(Bytes& data, uint32_t fileOffset) {
  for (size_t i = 0; i + 3 < data.size(); i += 4) {
    if (data[i + 3] != 0xEB) continue;
    const uint32_t v = (data[i] + data[i + 1] * 256u + data[i + 2] * 65536u) - (fileOffset + static_cast<uint32_t>(i)) / 4;
    data[i] = static_cast<uint8_t>(v);
    data[i + 1] = static_cast<uint8_t>(v >> 8);
    data[i + 2] = static_cast<uint8_t>(v >> 16);
  }
}

Bytes inverseDelta(const Bytes& input, unsigned channels) {
  Bytes output(input.size());
  size_t s = 0;
  for (unsigned c = 0; c < channels; c++) {
    uint8_t previous = 0;
    for (size_t p = c; p < input.size(); p += channels) output[p] = previous = static_cast<uint8_t>(previous - input[s++]);
  }
  return output;
}

// Code-like bytes: many opcodes, addresses near and far (many zero and
// 0xFF bytes make small positive and negative ones), opcodes inside
// addresses, and runs that end close to the block's end.
Bytes codeLike(size_t size, uint32_t seed) {
  Bytes data(size);
  uint32_t state = seed;
  for (uint8_t& b : data) {
    state = state * 1103515245u + 12345u;
    const uint32_t pick = (state >> 16) % 10;
    b = pick < 3 ? 0xE8 : pick < 5 ? 0xE9 : pick < 6 ? 0xEB : pick < 7 ? 0xFF : pick < 8 ? 0x00
                                                                     : static_cast<uint8_t>(state >> 24);
  }
  return data;
}

TEST(FilterTransform, E8ForwardIsUndoneByTheReader) {
  for (uint32_t fileOffset : {0u, 1u, 4096u, 0xFFFFF0u, 0x1000000u, 0xFFFFFFF0u}) {
    for (bool withJumps : {false, true}) {
      for (size_t size : {0, 4, 5, 6, 777, 65536}) {
        const Bytes original = codeLike(size, fileOffset + static_cast<uint32_t>(size));
        Bytes data = original;
        forwardE8(data.data(), data.size(), fileOffset, withJumps);
        if (size >= 777) {
          EXPECT_NE(data, original);
        }
        inverseE8(data, fileOffset, withJumps);
        ASSERT_EQ(data, original) << fileOffset << " " << withJumps << " " << size;
      }
    }
  }
}

TEST(FilterTransform, E8MakesTargetsAbsolute) {
  // A call at entry offset 0x100 to +0x10: the address field starts at
  // 0x101, so the absolute target stored is 0x111.
  Bytes data = {0xE8, 0x10, 0, 0, 0, 0x90};
  forwardE8(data.data(), data.size(), 0x100, false);
  EXPECT_THAT(data, ::testing::ElementsAre(0xE8, 0x11, 0x01, 0, 0, 0x90));
  // A jump 16 bytes back lands at 0xF1; a target that would pass 2^24 is
  // stored as a negative number instead; one before the start stays.
  Bytes jump = {0xE9, 0xF0, 0xFF, 0xFF, 0xFF, 0x90};
  forwardE8(jump.data(), jump.size(), 0x100, true);
  EXPECT_THAT(jump, ::testing::ElementsAre(0xE9, 0xF1, 0, 0, 0, 0x90));
  Bytes wrapping = {0xE8, 0xF0, 0xFF, 0xFF, 0x00, 0x90};
  forwardE8(wrapping.data(), wrapping.size(), 0x100, false);
  EXPECT_THAT(wrapping, ::testing::ElementsAre(0xE8, 0xF0, 0xFF, 0xFF, 0xFF, 0x90));
  Bytes before = {0xE8, 0xF0, 0xFF, 0xFF, 0xFF, 0x90};
  forwardE8(before.data(), before.size(), 0, false);
  EXPECT_THAT(before, ::testing::ElementsAre(0xE8, 0xF0, 0xFF, 0xFF, 0xFF, 0x90));
  Bytes untouched = {0xE9, 0x10, 0, 0, 0, 0x90};
  forwardE8(untouched.data(), untouched.size(), 0, false);
  EXPECT_THAT(untouched, ::testing::ElementsAre(0xE9, 0x10, 0, 0, 0, 0x90));
  // Four bytes are too few for an opcode and its address.
  Bytes short4 = {0xE8, 1, 2, 3};
  forwardE8(short4.data(), short4.size(), 0, true);
  EXPECT_THAT(short4, ::testing::ElementsAre(0xE8, 1, 2, 3));
}

TEST(FilterTransform, ArmForwardIsUndoneByTheReader) {
  for (uint32_t fileOffset : {0u, 8u, 0x3FFFFFCu, 0xFFFFFFF0u}) {
    for (size_t size : {0, 3, 4, 7, 4096}) {
      const Bytes original = codeLike(size, fileOffset ^ 77);
      Bytes data = original;
      forwardArm(data.data(), data.size(), fileOffset);
      inverseArm(data, fileOffset);
      ASSERT_EQ(data, original) << fileOffset << " " << size;
    }
  }
  // At offset 8 the reader turns 01 00 00 EB into FF FF FF EB.
  Bytes word = {0xFF, 0xFF, 0xFF, 0xEB};
  forwardArm(word.data(), word.size(), 8);
  EXPECT_THAT(word, ::testing::ElementsAre(0x01, 0x00, 0x00, 0xEB));
}

TEST(FilterTransform, DeltaForwardIsUndoneByTheReader) {
  // The reader turns 01 02 03 04 with two channels into FF FD FD F9.
  const Bytes decoded = {0xFF, 0xFD, 0xFD, 0xF9};
  Bytes encoded(4);
  forwardDelta(decoded.data(), encoded.data(), 4, 2);
  EXPECT_THAT(encoded, ::testing::ElementsAre(1, 2, 3, 4));
  for (unsigned channels : {1u, 2u, 3u, 4u, 7u, 32u}) {
    for (size_t size : {0, 1, 5, 31, 32, 33, 1000}) {
      const Bytes original = codeLike(size, channels * 1000 + static_cast<uint32_t>(size));
      Bytes out(size);
      forwardDelta(original.data(), out.data(), size, channels);
      ASSERT_EQ(inverseDelta(out, channels), original) << channels << " " << size;
    }
  }
}

TEST(FilterTransform, X86ProgramsAreRecognisedByTheirHeaders) {
  auto elf = [](uint8_t dataOrder, uint16_t machine) {
    Bytes head = {0x7F, 'E', 'L', 'F', 2, dataOrder, 1, 0};
    head.resize(64, 0);
    head[18] = static_cast<uint8_t>(machine);
    head[19] = static_cast<uint8_t>(machine >> 8);
    return head;
  };
  auto pe = [](uint32_t at, uint16_t machine) {
    Bytes head(at + 24, 0);
    head[0] = 'M';
    head[1] = 'Z';
    head[0x3C] = static_cast<uint8_t>(at);
    head[0x3D] = static_cast<uint8_t>(at >> 8);
    head[at] = 'P';
    head[at + 1] = 'E';
    head[at + 4] = static_cast<uint8_t>(machine);
    head[at + 5] = static_cast<uint8_t>(machine >> 8);
    return head;
  };
  const std::string text = "#!/bin/sh\necho MZ PE ELF\n";
  const struct {
    const char* name;
    Bytes head;
    bool x86;
  } cases[] = {
      {"ELF x86-64", elf(1, 62), true},
      {"ELF i386", elf(1, 3), true},
      {"ELF ARM", elf(1, 40), false},
      {"ELF AArch64", elf(1, 183), false},
      {"big-endian ELF", elf(2, 62), false},
      {"PE AMD64", pe(0x80, 0x8664), true},
      {"PE i386", pe(0xF8, 0x14C), true},
      {"PE ARM64", pe(0x80, 0xAA64), false},
      {"MZ with a header pointer past the data", Bytes{'M', 'Z', 0, 0}, false},
      {"text", Bytes(text.begin(), text.end()), false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(looksLikeX86Executable(test.head.data(), test.head.size()), test.x86) << test.name;
  }
  Bytes farPointer = pe(0x80, 0x8664);
  farPointer[0x3C] = 0xF0;  // beyond the bytes at hand
  EXPECT_FALSE(looksLikeX86Executable(farPointer.data(), farPointer.size()));
}

}  // namespace

}  // namespace vek::pack
