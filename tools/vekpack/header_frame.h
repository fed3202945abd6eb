#pragma once
#include <cstdint>
#include <vector>

#include "archive_format.h"
#include "field_buffer.h"

namespace vek::pack {

// A complete header: checksum, size, type, common flags, the extra-area and
// data-area sizes when present, the type's own fields and the extra area.
// `dataArea` marks a header followed by dataSize bytes of data; the data
// size takes at least `dataSizeWidth` bytes, so that a header written before
// its data keeps its length when the size is filled in. Throws
// PackError when the header would outgrow the three-byte size field.
// `splitFlags` (CommonSplitBefore, CommonSplitAfter) mark the part of an
// entry whose data runs across volumes.
std::vector<uint8_t> frameHeader(HeaderType type, const FieldBuffer& fields,
                                 const FieldBuffer& extraArea, bool dataArea, uint64_t dataSize,
                                 size_t dataSizeWidth = 0, uint32_t splitFlags = 0);

// Appends one extra record (its size, type and data) to an extra area.
void appendExtraRecord(FieldBuffer& extraArea, ExtraRecordType type, const FieldBuffer& data);

// A volume after the first carries its number (the first is volume 0).
std::vector<uint8_t> buildMainHeader(bool solid, bool volume = false, uint64_t volumeNumber = 0);
std::vector<uint8_t> buildEndHeader(bool nextVolume = false);

}  // namespace vek::pack
