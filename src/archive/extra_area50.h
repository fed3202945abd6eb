#pragma once
#include <cstdint>

namespace vek {

class HeaderBuffer;
struct EntryRecord;
struct MainRecord;

// The extra area is the last `extraSize` bytes of the header held in
// `buffer`. Records that are cut or oversized end the parse; unknown record
// types are skipped.
void parseMainExtra50(HeaderBuffer& buffer, uint64_t extraSize, MainRecord& main,
                      int64_t headerPos);
// `archiveName` is named in the messages about unknown encryption.
void parseEntryExtra50(HeaderBuffer& buffer, uint64_t extraSize, EntryRecord& entry,
                       bool isService, const char16_t* archiveName);

// True when the first 4 bytes of the SHA-256 of the 8 check bytes equal
// `checksum`, so the stored check can be trusted.
bool passwordCheckValid(const uint8_t check[8], const uint8_t checksum[4]);

}  // namespace vek
