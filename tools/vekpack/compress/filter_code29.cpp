#include "compress/filter_code29.h"

#include "compress/filter_program29.h"

namespace vek::pack {

namespace {

// Bits of the first byte.
constexpr uint8_t kNumberGiven = 0x80;
constexpr uint8_t kLengthGiven = 0x20;
constexpr uint8_t kRegistersGiven = 0x10;
// Code lengths up to 6 go in the first byte, up to 262 in one more byte.
constexpr uint32_t kShortCode = 6;
constexpr uint32_t kByteCode = 262;

constexpr unsigned kRegisterMaskBits = 7;

}  // namespace

void writeFilterNumber(BitWriter& out, uint32_t value) {
  if (value < 16) {
    out.write(value, 2 + 4);
  } else if (value < 256) {
    out.write(1, 2);
    out.write(value, 8);
  } else if (value < 0x10000) {
    out.write(2, 2);
    out.write(value, 16);
  } else {
    out.write(3, 2);
    out.write(value, 32);
  }
}

void FilterCodeWriter29::reset() {
  definitions_.clear();
  lastFilter_ = 0;
}

std::vector<uint8_t> FilterCodeWriter29::callCode(const FilterStage29& stage, uint32_t blockLength) {
  uint32_t number = 0;
  while (number < definitions_.size() && definitions_[number].kind != stage.kind) number++;
  const bool fresh = number == definitions_.size();
  if (fresh) definitions_.push_back({stage.kind, 0});

  uint8_t first = 0;
  BitWriter code;
  if (number != lastFilter_ || fresh) {
    // Number 0 would reset every definition: numbers go out one higher.
    first |= kNumberGiven;
    writeFilterNumber(code, number + 1);
  }
  lastFilter_ = number;
  writeFilterNumber(code, 0);  // the block starts where the decoder is
  Definition& definition = definitions_[number];
  if (blockLength != definition.oldLength) {
    first |= kLengthGiven;
    writeFilterNumber(code, blockLength);
    definition.oldLength = blockLength;
  }
  const uint32_t registers[2] = {stage.r0, stage.r1};
  uint32_t mask = 0;
  for (unsigned i = 0; i < 2; i++) {
    if (registers[i] != 0) mask |= 1u << i;
  }
  if (mask != 0) {
    first |= kRegistersGiven;
    code.write(mask, kRegisterMaskBits);
    for (unsigned i = 0; i < 2; i++) {
      if (mask & (1u << i)) writeFilterNumber(code, registers[i]);
    }
  }
  if (fresh) {
    const std::vector<uint8_t> program = standardFilterProgram29(stage.kind);
    writeFilterNumber(code, static_cast<uint32_t>(program.size()));
    for (uint8_t byte : program) code.write(byte, 8);
  }
  code.alignToByte();

  const std::vector<uint8_t>& body = code.bytes();
  const auto length = static_cast<uint32_t>(body.size());
  std::vector<uint8_t> bytes;
  if (length <= kShortCode) {
    bytes.push_back(static_cast<uint8_t>(first | (length - 1)));
  } else if (length <= kByteCode) {
    bytes.push_back(static_cast<uint8_t>(first | 6));
    bytes.push_back(static_cast<uint8_t>(length - 7));
  } else {
    bytes.push_back(static_cast<uint8_t>(first | 7));
    bytes.push_back(static_cast<uint8_t>(length >> 8));
    bytes.push_back(static_cast<uint8_t>(length));
  }
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

}  // namespace vek::pack
