/*
 * Offers zlib's crc32_z as the peer; starting from 0, it returns the finished checksum.
 */
#include <zlib.h>

#include "crc32_peer.h"

namespace vek {

namespace {

uint32_t zlibChecksum(const uint8_t* data, size_t length) {
  return static_cast<uint32_t>(crc32_z(0, data, length));
}

const Crc32Peer kZlib = {"zlib-crc32", zlibChecksum};

}  // namespace

const Crc32Peer* crc32Peer() {
  return &kZlib;
}

}  // namespace vek
