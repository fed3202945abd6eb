#include <algorithm>
#include <cstdlib>

#include "base/error_state.h"
#include "crypt/crc32.h"
#include "decode/decoder.h"

namespace vek {

namespace {

// Filter code is read from a buffer of this size; a reader that comes
// within three bytes of its end has run past the code.
constexpr int32_t kCodeBufferSize = 0x8000;
// Room behind the code for the reader's eight-byte loads.
constexpr size_t kCodeBufferAllocation = kCodeBufferSize + 16;
constexpr uint32_t kMaxFilterNumber = 8192;
constexpr size_t kMaxFilterCalls = 8192;
constexpr uint32_t kMaxProgramLength = 0x10000;
// Block starts with this flag lie at least this far ahead.
constexpr uint32_t kFarBlockStart = 258;

enum FilterFlags : uint8_t {
  FlagNumber = 0x80,
  FlagFarStart = 0x40,
  FlagLength = 0x20,
  FlagRegisters = 0x10,
  FlagGlobal = 0x08,
};

bool codeOverflow(const BitReader& reader) { return reader.pos + 3 >= kCodeBufferSize; }

uint8_t readByte(BitReader& reader) { return static_cast<uint8_t>(reader.readBits(8)); }

}  // namespace

uint32_t readFilterNumber(BitReader& reader) {
  const uint32_t v = reader.peekBits16();
  switch (v >> 14) {
    case 0:
      reader.skipBits(6);
      return (v >> 10) & 0xF;
    case 1:
      if ((v & 0x3C00) != 0) {
        reader.skipBits(10);
        return (v >> 6) & 0xFF;
      }
      reader.skipBits(14);
      return 0xFFFFFF00 | ((v >> 2) & 0xFF);
    case 2:
      reader.skipBits(2);
      return reader.readBits(16);
    default: {
      reader.skipBits(2);
      const uint32_t value = reader.peekBits32();
      reader.skipBits(32);
      return value;
    }
  }
}

FilterKind29 prepareFilterProgram29(const uint8_t* code, uint32_t length) {
  if (length == 0) return StdNone;
  uint8_t xorSum = 0;
  for (uint32_t i = 1; i < length; i++) xorSum ^= code[i];
  if (xorSum != code[0]) return StdNone;
  const uint32_t crc = ~crc32Update(0xFFFFFFFF, code, length);
  for (const StandardProgram29& program : kStandardPrograms29) {
    if (program.length == length && program.crc == crc) return program.kind;
  }
  return StdNone;
}

void growExtraGlobal(ExtraGlobal29& extra, uint32_t size) {
  if (size <= extra.size) return;
  void* grown = std::realloc(extra.bytes, size);
  if (grown == nullptr) failOutOfMemory();
  extra.bytes = static_cast<uint8_t*>(grown);
  extra.size = size;
}

void copyExtraGlobal(ExtraGlobal29& target, const uint8_t* source, uint32_t size) {
  growExtraGlobal(target, size);
  if (size > 0) std::memcpy(target.bytes, source, size);
}

void releaseExtraGlobal(ExtraGlobal29& extra) {
  std::free(extra.bytes);
  extra = {};
}

void Decoder::resetFilters29(bool solid) {
  if (!solid) {
    for (size_t i = 0; i < filterDefs29_.size(); i++) releaseExtraGlobal(filterDefs29_[i].carried);
    filterDefs29_.resize(0);
    lastFilter29_ = 0;
  }
  for (size_t i = 0; i < filterCalls29_.size(); i++) releaseExtraGlobal(filterCalls29_[i].extra);
  filterCalls29_.resize(0);
}

// Moves pending calls over free slots and returns the first free slot at
// the end, or null when the list is full.
FilterCall29* Decoder::freeFilterCallSlot() {
  size_t kept = 0;
  for (size_t i = 0; i < filterCalls29_.size(); i++) {
    // A call whose code turned out bad may have left data in its slot.
    if (!filterCalls29_[i].used) {
      releaseExtraGlobal(filterCalls29_[i].extra);
    } else {
      filterCalls29_[kept++] = filterCalls29_[i];
    }
  }
  // The slots behind the kept calls own nothing: their buffers moved.
  for (size_t i = kept; i < filterCalls29_.size(); i++) filterCalls29_[i] = {};
  if (kept == filterCalls29_.size()) {
    if (filterCalls29_.size() > kMaxFilterCalls) return nullptr;
    filterCalls29_.push({});
  }
  return &filterCalls29_[kept];
}

// Main symbol 257: a first byte, the code's length and its bytes, in the
// bit stream. Code beyond what the parser reads is dropped.
bool Decoder::readFilterCode29() {
  const auto first = static_cast<uint8_t>(input_.readBits(8));
  uint32_t length = (first & 7) + 1;
  if (length == 7) {
    length = input_.readBits(8) + 7;
  } else if (length == 8) {
    length = input_.readBits(16);
  }
  const uint32_t kept = std::min<uint32_t>(length, kCodeBufferSize);
  filterCodeIn_.resize(kept);
  for (uint32_t i = 0; i < length; i++) {
    // Data that ends before the last byte spoils the code; the last byte
    // is taken from the buffer as it stands.
    if (input_.pos >= dataEnd_ - 1 && !refillInput() && i + 1 < length) return false;
    const uint8_t byte = readByte(input_);
    if (i < kept) filterCodeIn_[i] = byte;
  }
  return addFilterCode29(first, filterCodeIn_.data(), length);
}

// Escape code 3 of a PPMd block: the same fields as bytes of the model.
bool Decoder::readFilterCodePpm() {
  const int first = decodePpmByte29();
  if (first < 0) return false;
  uint32_t length = (first & 7) + 1;
  if (length == 7) {
    const int extra = decodePpmByte29();
    if (extra < 0) return false;
    length = static_cast<uint32_t>(extra) + 7;
  } else if (length == 8) {
    const int high = decodePpmByte29();
    const int low = high < 0 ? -1 : decodePpmByte29();
    if (low < 0) return false;
    length = static_cast<uint32_t>(high) << 8 | static_cast<uint32_t>(low);
  }
  const uint32_t kept = std::min<uint32_t>(length, kCodeBufferSize);
  filterCodeIn_.resize(kept);
  for (uint32_t i = 0; i < length; i++) {
    const int byte = decodePpmByte29();
    if (byte < 0) return false;
    if (i < kept) filterCodeIn_[i] = static_cast<uint8_t>(byte);
  }
  return addFilterCode29(static_cast<uint8_t>(first), filterCodeIn_.data(), length);
}

bool Decoder::addFilterCode29(uint8_t first, const uint8_t* code, uint32_t length) {
  if (!filterMemory_) filterMemory_.reset(new uint8_t[kFilterMemoryAllocation]());
  if (!filterCode_) filterCode_.reset(new uint8_t[kCodeBufferAllocation]);
  // Bytes past the code read as zeros.
  const uint32_t kept = std::min<uint32_t>(length, kCodeBufferSize);
  if (kept > 0) std::memcpy(filterCode_.get(), code, kept);
  std::memset(filterCode_.get() + kept, 0, kCodeBufferAllocation - kept);
  BitReader reader;
  reader.buffer = filterCode_.get();

  uint32_t number = lastFilter29_;
  if (first & FlagNumber) {
    number = readFilterNumber(reader);
    if (number == 0) {
      resetFilters29(false);
    } else {
      number--;
    }
  }
  if (number > filterDefs29_.size()) return false;
  lastFilter29_ = number;
  const bool isNew = number == filterDefs29_.size();
  if (isNew) {
    if (number > kMaxFilterNumber) return false;
    filterDefs29_.push({StdNone, 0, 0, {}});
  } else {
    filterDefs29_[number].execCount++;
  }

  FilterCall29* call = freeFilterCallSlot();
  if (call == nullptr) return false;
  // The definition stays put from here on: nothing below adds one.
  FilterDef29& def = filterDefs29_[number];
  *call = {};
  call->execCount = def.execCount;
  call->parent = number;

  uint32_t start = readFilterNumber(reader);
  if (first & FlagFarStart) start += kFarBlockStart;
  call->blockStart = (writePos_ + start) & windowMask_;
  if (first & FlagLength) def.oldLength = readFilterNumber(reader);
  call->blockLength = def.oldLength;
  call->nextWindow = flushedPos_ != writePos_ && ((flushedPos_ - writePos_) & windowMask_) <= start;

  uint32_t* registers = call->registers;
  registers[3] = kFilterGlobal;
  registers[4] = call->blockLength;
  registers[5] = call->execCount;
  if (first & FlagRegisters) {
    const uint32_t mask = reader.readBits(7);
    for (uint32_t i = 0; i < 7; i++) {
      if (mask & (1u << i)) registers[i] = readFilterNumber(reader);
    }
  }

  if (isNew) {
    const uint32_t programLength = readFilterNumber(reader);
    if (programLength == 0 || programLength >= kMaxProgramLength) return false;
    filterProgram_.resize(programLength);
    for (uint32_t i = 0; i < programLength; i++) {
      if (codeOverflow(reader)) return false;
      filterProgram_[i] = readByte(reader);
    }
    def.kind = prepareFilterProgram29(filterProgram_.data(), programLength);
  }
  call->kind = def.kind;

  if (first & FlagGlobal) {
    if (codeOverflow(reader)) return false;
    const uint32_t extraLength = readFilterNumber(reader);
    if (extraLength > kMaxFilterExtraGlobal) return false;
    growExtraGlobal(call->extra, extraLength);
    for (uint32_t i = 0; i < extraLength; i++) {
      if (codeOverflow(reader)) return false;
      call->extra.bytes[i] = readByte(reader);
    }
  }
  call->used = true;
  return true;
}

}  // namespace vek
