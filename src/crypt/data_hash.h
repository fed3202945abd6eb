#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/blake2sp.h"

namespace vek {

class ThreadPool;

// The checksum kinds an archive entry may carry; 1 is not used.
enum HashType : uint8_t {
  HashNone = 0,
  HashCrc32 = 2,
  HashBlake2sp = 3,
};

inline constexpr size_t kHashKeySize = 32;

struct HashValue {
  HashType type;
  uint32_t crc32;                                 // for HashCrc32
  uint8_t digest[Blake2spHasher::kDigestSize];    // for HashBlake2sp
};

// Sets the type and the checksum of empty input; the fields of other types
// become zero.
void resetHashValue(HashValue& value, HashType type);
// True when either side has no checksum; otherwise the types and their
// values must be equal.
bool hashValuesEqual(const HashValue& a, const HashValue& b);
// Replaces the value by its keyed form, as stored by archives that protect
// checksums with the password: HMAC-SHA-256 under `hashKey` of the CRC's
// four little-endian bytes folded back to 32 bits, or of the 32-byte digest.
void toMacForm(HashValue& value, const uint8_t hashKey[kHashKeySize]);

// The running checksum of one data stream. init starts an entry, update takes
// the data in stream order, result and matches may be asked at any point.
class DataHash {
 public:
  // BLAKE2sp gains nothing from more threads than it has leaves.
  static constexpr uint32_t kMaxThreads = 8;

  DataHash();
  // Releases a held pool and wipes the running state.
  ~DataHash();
  DataHash(const DataHash&) = delete;
  DataHash& operator=(const DataHash&) = delete;

  // threadCount is limited to 1..kMaxThreads. A pool held from an earlier
  // entry stays held.
  void init(HashType type, uint32_t threadCount);
  // The first multi-threaded BLAKE2sp update acquires a pool.
  void update(const void* data, size_t length);
  // The checksum so far; the stream may go on.
  HashValue result() const;
  // Compares result() with `expected`, in keyed form when `hashKey` is not
  // null.
  bool matches(const HashValue& expected, const uint8_t* hashKey) const;

  HashType type() const { return type_; }
  uint32_t threadCount() const { return threadCount_; }

 private:
  HashType type_;
  uint32_t crc_;
  Blake2spHasher blake2sp_;
  uint32_t threadCount_;
  ThreadPool* pool_;
};

}  // namespace vek
