/*
 * Keeps the running checksum of a data stream and compares it with an expected one. DataHash sends
 * each update to the CRC register or the BLAKE2sp state, according to the type given to init, and
 * result turns that state into a HashValue without changing it. matches takes such a value, passes
 * it through toMacForm when a key is given, and leaves the verdict to hashValuesEqual.
 */
#include "crypt/data_hash.h"

#include <cstring>

#include "base/thread_pool.h"
#include "crypt/crc32.h"
#include "crypt/hmac_sha256.h"
#include "crypt/wipe_memory.h"

namespace vek {

void resetHashValue(HashValue& value, HashType type) {
  std::memset(&value, 0, sizeof(value));
  value.type = type;
  // The CRC of empty input is 0, which the memset already gives, but its BLAKE2sp digest is not
  // zero and has to be computed.
  if (type == HashBlake2sp) {
    Blake2spHasher empty;
    empty.begin();
    empty.finish(value.digest);
  }
}

bool hashValuesEqual(const HashValue& a, const HashValue& b) {
  if (a.type == HashNone || b.type == HashNone) return true;
  if (a.type != b.type) return false;
  if (a.type == HashCrc32) return a.crc32 == b.crc32;
  return std::memcmp(a.digest, b.digest, sizeof(a.digest)) == 0;
}

void toMacForm(HashValue& value, const uint8_t hashKey[kHashKeySize]) {
  uint8_t mac[32];
  if (value.type == HashCrc32) {
    const uint8_t crc[4] = {
        static_cast<uint8_t>(value.crc32), static_cast<uint8_t>(value.crc32 >> 8),
        static_cast<uint8_t>(value.crc32 >> 16), static_cast<uint8_t>(value.crc32 >> 24)};
    computeHmacSha256(hashKey, kHashKeySize, crc, sizeof(crc), mac);
    uint32_t folded = 0;
    // Byte i is shifted by 8 * (i % 4) bits, so tag bytes 0, 4, ... 28 are XORed together into the
    // lowest byte.
    for (size_t i = 0; i < sizeof(mac); i++) folded ^= uint32_t(mac[i]) << (8 * (i % 4));
    value.crc32 = folded;
  } else if (value.type == HashBlake2sp) {
    computeHmacSha256(hashKey, kHashKeySize, value.digest, sizeof(value.digest), mac);
    std::memcpy(value.digest, mac, sizeof(mac));
  }
  wipeMemory(mac, sizeof(mac));
}

DataHash::DataHash() : type_(HashNone), crc_(0), threadCount_(1), pool_(nullptr) {
  blake2sp_.begin();
}

DataHash::~DataHash() {
  releasePool(pool_);
  wipeMemory(&blake2sp_, sizeof(blake2sp_));
  wipeMemory(&crc_, sizeof(crc_));
}

void DataHash::init(HashType type, uint32_t threadCount) {
  type_ = type;
  // result() complements the register, so an entry without data gives ~0xFFFFFFFF = 0.
  if (type == HashCrc32) crc_ = 0xFFFFFFFF;
  if (type == HashBlake2sp) blake2sp_.begin();
  threadCount_ = threadCount < 1 ? 1 : threadCount > kMaxThreads ? kMaxThreads : threadCount;
}

void DataHash::update(const void* data, size_t length) {
  if (type_ == HashCrc32) {
    crc_ = crc32Update(crc_, data, length);
  } else if (type_ == HashBlake2sp) {
    if (threadCount_ > 1 && pool_ == nullptr) pool_ = acquirePool();
    blake2sp_.absorb(data, length, pool_, threadCount_);
  }
}

HashValue DataHash::result() const {
  HashValue value;
  std::memset(&value, 0, sizeof(value));
  value.type = type_;
  if (type_ == HashCrc32) value.crc32 = ~crc_;
  if (type_ == HashBlake2sp) blake2sp_.finish(value.digest);
  return value;
}

bool DataHash::matches(const HashValue& expected, const uint8_t* hashKey) const {
  HashValue value = result();
  // Only the computed side is converted, so with a key `expected` must already be in keyed form.
  if (hashKey != nullptr) toMacForm(value, hashKey);
  return hashValuesEqual(value, expected);
}

}  // namespace vek
