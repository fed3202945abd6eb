#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "bit_writer.h"

namespace vek {

// The four encodings of a filter number; Small picks the shortest.
enum class NumberForm { Small, Nibble, Byte, NegativeByte, Short, Long };

// Writes filter numbers in the layout the decoder reads.
inline void putFilterNumber(BitWriter& out, uint32_t value, NumberForm form = NumberForm::Small) {
  if (form == NumberForm::Small) {
    if (value < 16) {
      form = NumberForm::Nibble;
    } else if (value < 256) {
      form = NumberForm::Byte;
    } else if (value >= 0xFFFFFF00) {
      form = NumberForm::NegativeByte;
    } else if (value < 0x10000) {
      form = NumberForm::Short;
    } else {
      form = NumberForm::Long;
    }
  }
  switch (form) {
    case NumberForm::Nibble:
      out.put(0, 2);
      out.put(value, 4);
      break;
    case NumberForm::Byte:
      out.put(1, 2);
      out.put(value, 8);
      break;
    case NumberForm::NegativeByte:
      out.put(1, 2);
      out.put(0, 4);
      out.put(value, 8);
      break;
    case NumberForm::Short:
      out.put(2, 2);
      out.put(value, 16);
      break;
    case NumberForm::Long:
    case NumberForm::Small:
      out.put(3, 2);
      out.put(value, 32);
      break;
  }
}

// One filter code as the stream carries it: the first byte's flags say
// which fields follow.
struct FilterCode {
  static constexpr uint8_t kNumber = 0x80, kFarStart = 0x40, kLength = 0x20, kRegisters = 0x10,
                           kGlobal = 0x08;

  bool hasNumber = false;
  uint32_t number = 0;  // written as given: 0 resets, n selects definition n - 1
  uint32_t blockStart = 0;
  bool farStart = false;
  bool hasLength = false;
  uint32_t blockLength = 0;
  // Registers R0 to R6 to set, by index.
  std::vector<std::pair<uint32_t, uint32_t>> registers;
  std::vector<uint8_t> program;  // written when not empty: a new definition
  bool hasGlobal = false;
  std::vector<uint8_t> global;

  uint8_t first() const {
    uint8_t flags = 0;
    if (hasNumber) flags |= kNumber;
    if (farStart) flags |= kFarStart;
    if (hasLength) flags |= kLength;
    if (!registers.empty()) flags |= kRegisters;
    if (hasGlobal) flags |= kGlobal;
    return flags;
  }

  std::vector<uint8_t> bytes() const {
    BitWriter out;
    if (hasNumber) putFilterNumber(out, number);
    putFilterNumber(out, blockStart);
    if (hasLength) putFilterNumber(out, blockLength);
    if (!registers.empty()) {
      uint32_t mask = 0;
      for (const auto& reg : registers) mask |= 1u << reg.first;
      out.put(mask, 7);
      for (uint32_t i = 0; i < 7; i++) {
        for (const auto& reg : registers) {
          if (reg.first == i) putFilterNumber(out, reg.second);
        }
      }
    }
    if (!program.empty()) {
      putFilterNumber(out, static_cast<uint32_t>(program.size()));
      for (uint8_t b : program) out.put(b, 8);
    }
    if (hasGlobal) {
      putFilterNumber(out, static_cast<uint32_t>(global.size()));
      for (uint8_t b : global) out.put(b, 8);
    }
    return out.bytes();
  }
};

}  // namespace vek
