#pragma once
#include <cstdint>
#include <vector>

#include "compress/bit_writer.h"

namespace vek::pack {

// Sends the code lengths of the four symbol tables (all 430 of them, main
// table first): run-length coded with the twenty-symbol length alphabet,
// whose own lengths go first in four bits each.
void writeCodeLengths(BitWriter& out, const std::vector<uint8_t>& lengths);

}  // namespace vek::pack
