#include "compress/filter_transform.h"

namespace vek::pack {

namespace {

uint32_t load32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void store32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

void forwardE8(uint8_t* data, size_t length, uint32_t fileOffset, bool withJumps) {
  forwardE8Masked(data, length, fileOffset, withJumps, 0xFFFFFF);
}

void forwardE8Masked(uint8_t* data, size_t length, uint32_t fileOffset, bool withJumps, uint32_t offsetMask) {
  constexpr int64_t kRange = 0x1000000;
  const uint8_t second = withJumps ? 0xE9 : 0xE8;
  // The decoder walks the same positions: opcode bytes are never changed,
  // and the four bytes after a match are skipped on both sides.
  for (size_t i = 0; i + 4 < length;) {
    const uint8_t opcode = data[i++];
    if (opcode != 0xE8 && opcode != second) continue;
    const int64_t offset = (fileOffset + static_cast<uint32_t>(i)) & offsetMask;
    const int64_t relative = static_cast<int32_t>(load32(data + i));
    if (relative >= -offset && relative < kRange - offset) {
      store32(data + i, static_cast<uint32_t>(relative + offset));
    } else if (relative >= kRange - offset && relative < kRange) {
      store32(data + i, static_cast<uint32_t>(relative - kRange));
    }
    i += 4;
  }
}

void forwardArm(uint8_t* data, size_t length, uint32_t fileOffset) {
  for (size_t i = 0; i + 3 < length; i += 4) {
    if (data[i + 3] != 0xEB) continue;
    // The position is counted in words like the field, and bits above the 24th are dropped.
    const uint32_t target = (data[i] | data[i + 1] << 8 | data[i + 2] << 16) +
                            (fileOffset + static_cast<uint32_t>(i)) / 4;
    data[i] = static_cast<uint8_t>(target);
    data[i + 1] = static_cast<uint8_t>(target >> 8);
    data[i + 2] = static_cast<uint8_t>(target >> 16);
  }
}

void forwardDelta(const uint8_t* data, uint8_t* out, size_t length, unsigned channels) {
  size_t next = 0;
  for (unsigned channel = 0; channel < channels; channel++) {
    uint8_t previous = 0;
    for (size_t i = channel; i < length; i += channels) {
      // With two channels, 10 20 13 25 becomes 246 253 236 251.
      out[next++] = static_cast<uint8_t>(previous - data[i]);
      previous = data[i];
    }
  }
}

namespace {

enum class ImageKind { None, Elf, Pe };

// The machine field of a little-endian ELF file or of a PE image.
ImageKind imageMachine(const uint8_t* head, size_t size, uint16_t& machine) {
  if (size >= 20 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F' && head[5] == 1) {
    machine = load16(head + 18);
    return ImageKind::Elf;
  }
  if (size >= 0x40 && head[0] == 'M' && head[1] == 'Z') {
    const uint32_t pe = load32(head + 0x3C);
    if (pe > size - 6) return ImageKind::None;
    if (head[pe] != 'P' || head[pe + 1] != 'E' || head[pe + 2] != 0 || head[pe + 3] != 0) return ImageKind::None;
    machine = load16(head + pe + 4);
    return ImageKind::Pe;
  }
  return ImageKind::None;
}

}  // namespace

bool looksLikeX86Executable(const uint8_t* head, size_t size) {
  constexpr uint16_t kElfI386 = 3, kElfX86_64 = 62;
  constexpr uint16_t kPeI386 = 0x14C, kPeAmd64 = 0x8664;
  uint16_t machine = 0;
  switch (imageMachine(head, size, machine)) {
    case ImageKind::Elf:
      return machine == kElfI386 || machine == kElfX86_64;
    case ImageKind::Pe:
      return machine == kPeI386 || machine == kPeAmd64;
    default:
      return false;
  }
}

bool looksLikeItaniumExecutable(const uint8_t* head, size_t size) {
  constexpr uint16_t kElfIa64 = 50;
  constexpr uint16_t kPeIa64 = 0x200;
  uint16_t machine = 0;
  switch (imageMachine(head, size, machine)) {
    case ImageKind::Elf:
      return machine == kElfIa64;
    case ImageKind::Pe:
      return machine == kPeIa64;
    default:
      return false;
  }
}

}  // namespace vek::pack
