#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

struct ExtractOptions;

// Treats `data` as an archive file: opens it with `options` (the reader's
// own defaults when null), reads its comment, walks every header and
// unpacks the data of every service header into memory. Raised errors and
// refused memory end the input quietly; anything else is a finding.
void walkArchiveInput(const uint8_t* data, size_t size, ExtractOptions* options);

// Tests every entry of the archive `data` as an extraction run in test mode
// does (one thread, no prompts), with `password` when not null. Raised
// errors and refused memory end the input quietly.
void testArchiveEntries(const uint8_t* data, size_t size, const char16_t* password);

}  // namespace vek
