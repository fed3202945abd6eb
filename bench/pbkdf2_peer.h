#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace vek {

// A key derivation tool to time against our PBKDF2-HMAC-SHA-256: the
// `openssl kdf ... PBKDF2` command on Linux, none elsewhere. Its timing
// includes starting the tool, which the benchmark measures apart with a
// single iteration and subtracts.
// Null when this platform has no peer.
const char* pbkdf2PeerName();
// Runs the tool once for a 32-byte key; `keyHex` gets the key as lower-case
// hex. False when the tool could not be started, failed or printed no key.
bool runPbkdf2Peer(const char* password, const uint8_t* salt, size_t saltLength,
                   uint32_t iterations, std::string& keyHex);

}  // namespace vek
