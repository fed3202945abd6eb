#pragma once
#include "crypt/data_hash.h"
#include "entry_header.h"

namespace vek::pack {

// Between the archive's checksum kinds and the module's DataHash, which
// computes them.
HashType hashTypeOf(ChecksumKind kind);
Checksum checksumOf(const HashValue& value);

}  // namespace vek::pack
