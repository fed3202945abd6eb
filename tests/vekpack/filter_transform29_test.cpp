/*
 * Encodes made-up blocks with the writer's forward transforms and requires the decoder's own
 * filter code to give the input back. Each round trip goes through decoded(), which lays out the
 * filter memory and registers and then reads the result from where the filter says it is. The E8
 * and Itanium transforms work in place and so get a copy of the input, while delta, RGB and audio
 * write to a second buffer. The last test feeds the decoder blocks that are too large to be
 * filtered.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "compress/filter_transform.h"
#include "compress/filter_transform29.h"
#include "decode/filter29.h"

namespace vek::pack {

namespace {

std::vector<uint8_t> randomBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  for (auto& b : bytes) {
    // The product wraps modulo 2^32, and the top byte is used because the low bits of such a
    // generator repeat after short periods. A seed gives the same bytes on every run, so a failure
    // can be repeated.
    seed = seed * 1664525 + 1013904223;
    b = static_cast<uint8_t>(seed >> 24);
  }
  return bytes;
}

// Runs the decoder's transform on `encoded` in a filter memory set up as a
// write-out does, and returns the filtered block.
std::vector<uint8_t> decoded(FilterKind29 kind, const std::vector<uint8_t>& encoded, uint32_t fileOffset,
                             uint32_t r0 = 0, uint32_t r1 = 0) {
  // make_unique clears the array, and the test of oversized blocks relies on that when it expects
  // zeros where nothing was written.
  auto memory = std::make_unique<uint8_t[]>(kFilterMemoryAllocation);
  std::memcpy(memory.get(), encoded.data(), encoded.size());
  const auto length = static_cast<uint32_t>(encoded.size());
  // Registers 0 and 1 carry the filter's own parameters, such as the channel count. Register 3
  // holds the address of the global area, 4 the block length and 6 the file offset.
  const uint32_t registers[7] = {r0, r1, 0, kFilterGlobal, length, 0, fileOffset};
  runStandardFilter29(kind, memory.get(), registers);
  // The filter leaves the position of its result in the global area, since the result may lie in
  // place or behind the input.
  uint32_t offset;
  std::memcpy(&offset, memory.get() + kFilterGlobal + kGlobalResultOffset, 4);
  return std::vector<uint8_t>(memory.get() + offset, memory.get() + offset + length);
}

// x86 code: calls and jumps near and far, with filler between.
std::vector<uint8_t> x86Code(size_t count, uint32_t seed) {
  std::vector<uint8_t> code = randomBytes(count, seed);
  // Opcodes start 7 to 11 bytes apart (0, 7, 16, 24, 35), so a five-byte instruction never
  // overwrites the one before it.
  for (size_t i = 0; i + 5 <= count; i += 7 + i % 5) {
    code[i] = i % 3 == 0 ? 0xE9 : 0xE8;
    const int32_t relatives[] = {-static_cast<int32_t>(i), 0x40, -0x1000, 0x00FFFFF0, -0x7000000};
    const int32_t relative = relatives[i % 5];
    std::memcpy(&code[i + 1], &relative, 4);
  }
  return code;
}

TEST(FilterTransform29Test, E8UndoesTheWriter) {
  struct Data {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Data inputs[] = {{"x86", x86Code(5000, 1)}, {"random", randomBytes(5000, 2)}, {"short", {0xE8, 1, 2, 3, 4}}};
  for (const Data& input : inputs) {
    for (uint32_t offset : {0u, 999u, 0xFFFFF0u, 0x2345678u, 0x7F000000u}) {
      for (bool jumps : {false, true}) {
        std::vector<uint8_t> encoded = input.bytes;
        forwardE8Std29(encoded.data(), encoded.size(), offset, jumps);
        // Random bytes seldom hold a convertible address.
        if (std::strcmp(input.name, "x86") == 0) {
          EXPECT_NE(encoded, input.bytes) << input.name << " at " << offset;
        }
        EXPECT_EQ(decoded(jumps ? StdE8E9 : StdE8, encoded, offset), input.bytes)
            << input.name << " at " << offset << (jumps ? " with jumps" : "");
      }
    }
  }
}

TEST(FilterTransform29Test, E8AddressesAreNotReducedBeyond16MiB) {
  // A call to relative 0 at file offset 2^24 + 10, stored as its target
  // less 2^24; with the offset reduced modulo 2^24 it would stay as it is.
  const uint32_t offset = 0x1000000 + 9;
  // The address field starts at offset 0x100000A and holds -0x1000000. Their sum is 10, which is
  // not negative, so 2^24 is added and relative 0 comes out. With an offset of only 10 the sum
  // would be negative and the field would stay.
  std::vector<uint8_t> encoded = {0xE8, 0, 0, 0, 0xFF, 0x90};
  EXPECT_EQ(decoded(StdE8, encoded, offset), (std::vector<uint8_t>{0xE8, 0, 0, 0, 0, 0x90}));
}

// Bundles whose template has branch slots, with relative branches in them.
std::vector<uint8_t> itaniumCode(size_t bundles, uint32_t seed) {
  // The eight spare bytes keep the four-byte access to the last bundle's third slot, at its bytes
  // 15 to 18, inside the buffer.
  std::vector<uint8_t> code = randomBytes(bundles * 16 + 8, seed);
  for (size_t b = 0; b < bundles; b++) {
    uint8_t* bundle = &code[b * 16];
    // The low five bits, the template, run through 16 to 31 while the upper three stay random.
    bundle[0] = static_cast<uint8_t>((bundle[0] & 0xE0) | (16 + b % 16));
    for (uint32_t k = 0; k < 3; k++) {
      // Gives bits 42, 83 and 124, the start of the top four bits of each 41-bit slot behind the
      // five template bits.
      const uint32_t bit = 18 + 41 * k + 24;
      uint32_t word;
      std::memcpy(&word, bundle + bit / 8, 4);
      word = (word & ~(0xFu << (bit % 8))) | (5u << (bit % 8));
      std::memcpy(bundle + bit / 8, &word, 4);
    }
  }
  return code;
}

TEST(FilterTransform29Test, ItaniumUndoesTheWriter) {
  const std::vector<uint8_t> inputs[] = {itaniumCode(300, 3), randomBytes(4000, 4), randomBytes(30, 5)};
  for (const std::vector<uint8_t>& input : inputs) {
    // The last offset makes positions wrap past 2^32 from the second bundle on.
    for (uint32_t offset : {0u, 16u * 1000, 0xFFFFFFF0u}) {
      std::vector<uint8_t> encoded = input;
      forwardItanium29(encoded.data(), encoded.size(), offset);
      // The 30-byte input holds a single whole bundle, which may have no branch to change.
      if (input.size() > 1000) {
        EXPECT_NE(encoded, input);
      }
      EXPECT_EQ(decoded(StdItanium, encoded, offset), input) << input.size() << " at " << offset;
    }
  }
}

TEST(FilterTransform29Test, DeltaUndoesTheWriter) {
  const std::vector<uint8_t> input = randomBytes(3001, 6);
  // Except for a single channel, none of these counts divides 3001, so some channels are one byte
  // longer than others.
  for (uint32_t channels : {1u, 2u, 3u, 7u, 32u}) {
    std::vector<uint8_t> encoded(input.size());
    forwardDelta(input.data(), encoded.data(), input.size(), channels);
    EXPECT_EQ(decoded(StdDelta, encoded, 0, channels), input) << channels;
  }
}

// A picture with smooth areas and edges, three bytes to a pixel.
std::vector<uint8_t> picture(uint32_t width, uint32_t height) {
  std::vector<uint8_t> pixels;
  for (uint32_t y = 0; y < height; y++) {
    for (uint32_t x = 0; x < width; x++) {
      // Cells are 7 pixels wide and 5 high, and every third one along a row or column has the flat
      // middle byte 200, which makes sharp steps against the ramp around it.
      const bool edge = (x / 7 + y / 5) % 3 == 0;
      pixels.push_back(static_cast<uint8_t>(x * 3 + y));
      pixels.push_back(static_cast<uint8_t>(edge ? 200 : x + y * 2));
      pixels.push_back(static_cast<uint8_t>(255 - x - y));
    }
  }
  return pixels;
}

TEST(FilterTransform29Test, RgbUndoesTheWriter) {
  struct Case {
    std::vector<uint8_t> pixels;
    uint32_t rowBytes;
  };
  const Case cases[] = {{picture(40, 30), 120}, {randomBytes(3000, 7), 150}, {picture(5, 3), 15}};
  for (const Case& c : cases) {
    for (uint32_t redPos : {0u, 1u, 2u}) {
      std::vector<uint8_t> encoded(c.pixels.size());
      forwardRgb29(c.pixels.data(), encoded.data(), c.pixels.size(), c.rowBytes, redPos);
      // The decoder's register takes the row size plus 3, so rows of 120 bytes are passed as 123.
      EXPECT_EQ(decoded(StdRgb, encoded, 0, c.rowBytes + 3, redPos), c.pixels)
          << c.rowBytes << " red at " << redPos;
    }
  }
}

// Interleaved 8-bit channels of slowly changing tones.
std::vector<uint8_t> tones(size_t frames, unsigned channels) {
  std::vector<uint8_t> samples;
  for (size_t i = 0; i < frames; i++) {
    for (unsigned c = 0; c < channels; c++) {
      // Each channel steps through the 64-phase triangle at its own speed, 3 for the first and 4
      // for the second, so the channels do not simply repeat one another.
      const int phase = static_cast<int>((i * (c + 3)) % 64);
      const int triangle = phase < 32 ? phase * 6 : (64 - phase) * 6;
      // The sum runs from -96 to 98, and negative values wrap to the upper half of the byte, as
      // signed 8-bit samples do.
      samples.push_back(static_cast<uint8_t>(triangle - 96 + static_cast<int>(i % 3)));
    }
  }
  return samples;
}

TEST(FilterTransform29Test, AudioUndoesTheWriter) {
  struct Case {
    std::vector<uint8_t> samples;
    unsigned channels;
  };
  const Case cases[] = {
      {tones(4000, 1), 1}, {tones(3000, 2), 2},       {tones(500, 4), 4},
      {randomBytes(2999, 8), 3}, {tones(301, 8), 8}, {tones(100, 9), 9},
      // More channels than bytes, and a block that ends inside a frame.
      {randomBytes(5, 2), 7}, {randomBytes(1001, 3), 8}};
  for (const Case& c : cases) {
    std::vector<uint8_t> encoded(c.samples.size());
    forwardAudio29(c.samples.data(), encoded.data(), c.samples.size(), c.channels);
    EXPECT_EQ(decoded(StdAudio, encoded, 0, c.channels), c.samples) << c.channels;
  }
}

TEST(FilterTransform29Test, BlocksBeyondTheLimitsStayAsTheyAre) {
  // Too large for a separate output: the result is read from behind the
  // input all the same, where nothing was written.
  const std::vector<uint8_t> large(0x1E000, 0x33);
  const std::vector<uint8_t> result = decoded(StdDelta, large, 0, 1);
  // Zeros rather than 0x33 show that the result was taken from behind the input and that the
  // filter wrote nothing there.
  EXPECT_EQ(result, std::vector<uint8_t>(large.size(), 0));
  const std::vector<uint8_t> code = x86Code(0x3C000, 9);
  // E8 works in place, so a skipped block comes back as it went in, even though it is full of
  // convertible calls.
  EXPECT_EQ(decoded(StdE8, code, 0), code);
}

}  // namespace

}  // namespace vek::pack
