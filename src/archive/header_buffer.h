#pragma once
#include <cstddef>
#include <cstdint>

#include "base/grow_array.h"

namespace vek {

class BlockDecryptor;
class DiskFile;

// The bytes of one header while a header reader parses it. Getters are
// bounded by the bytes held: past the end they yield zeros and do not move.
class HeaderBuffer {
 public:
  // Empty, reading from `source`, no decryptor.
  void reset(DiskFile* source);
  // Headers that follow are read decrypted, in 16-byte blocks.
  void setDecryptor(BlockDecryptor* decryptor) { decryptor_ = decryptor; }

  // Appends n header bytes from the source; yields the count read. With a
  // decryptor whole blocks are read and the spare bytes of the last block
  // are used by the next fill.
  size_t fill(size_t n);

  uint8_t get1();
  uint16_t get2();
  uint32_t get4();
  uint64_t get8();
  // 7 bits per byte, least significant group first. A value cut by the end
  // of the held bytes yields 0 (its bytes are consumed).
  uint64_t getVarint();
  // Copies what is held, zero-fills the rest of `destination`; yields the
  // count copied.
  size_t getBytes(void* destination, size_t count);
  // Bytes of the varint at `start`, 0 when it does not end within held.
  uint32_t varintLength(uint32_t start) const;

  // CRC32 of bytes 4 .. held-1 (0xFFFFFFFF when held <= 4).
  uint32_t crc32() const;
  // The old format's header checksum: low 16 bits of the CRC32 of bytes
  // 2 .. end-1, end being readPos with `toReadPos`, held otherwise.
  uint16_t crc16(bool toReadPos) const;

  uint32_t held() const { return held_; }
  uint32_t readPos() const { return readPos_; }
  void setReadPos(uint32_t pos) { readPos_ = pos; }
  const uint8_t* data() const { return bytes_.data(); }

 private:
  size_t fillPlain(size_t n);
  size_t fillDecrypted(size_t n);

  GrowArray<uint8_t> bytes_;
  DiskFile* source_ = nullptr;
  uint32_t held_ = 0;
  uint32_t readPos_ = 0;
  BlockDecryptor* decryptor_ = nullptr;
};

}  // namespace vek
