#pragma once

namespace vek {

// A digest tool to time against our SHA-256 on the same file: the
// `openssl dgst -sha256` command on Linux, none elsewhere. Its timing
// includes starting the tool and reading the (cached) file, so it slightly
// favours ours.
// Null when this platform has no peer.
const char* sha256PeerName();
// Runs the tool once over the file at `path` with its output discarded;
// false when it could not be started or failed.
bool runSha256Peer(const char* path);

}  // namespace vek
