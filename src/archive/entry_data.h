#pragma once
#include <cstdint>

#include "archive/header_records.h"
#include "crypt/data_hash.h"

namespace vek {

// The checksum an entry's header promises for its data.
HashValue expectedHash(const EntryRecord& entry);

// The window to decode an entry with. An entry that starts a new stream
// never reaches back before its own start, so a window holding all of its
// data decodes it exactly as the stated dictionary would; a damaged or
// hostile header may state 2 GiB for a few bytes, which is then not
// allocated. Entries that continue a solid stream get the stated size.
uint32_t entryWindowSize(const EntryRecord& entry);

}  // namespace vek
