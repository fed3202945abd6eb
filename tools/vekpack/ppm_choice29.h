#pragma once
#include <cstddef>
#include <cstdint>

#include "compress/stream_compressor29.h"
#include "pack_options.h"

namespace vek::pack {

// Whether a file of the older method goes into a PPMd block, from the
// option and the file's first bytes (automatically: text), and with what
// model for the compression level.
PpmPlan29 choosePpm29(const PackOptions& options, const uint8_t* head, size_t headSize);

// Bytes that read as text in an ASCII-based encoding: no control codes but
// the usual layout ones.
bool looksLikeText(const uint8_t* head, size_t size);

}  // namespace vek::pack
