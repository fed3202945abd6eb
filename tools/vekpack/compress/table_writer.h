#pragma once
#include <cstdint>
#include <vector>

#include "compress/bit_writer.h"

namespace vek::pack {

// Sends the code lengths of a method's four symbol tables (all of them,
// main table first): run-length coded with the twenty-symbol length
// alphabet, whose own lengths go first in four bits each. With `previous`
// (as many lengths, the set in force before) a length outside a run goes
// as its change to the previous one at its place, modulo 16: the older
// method's delta-coded sets.
void writeCodeLengths(BitWriter& out, const std::vector<uint8_t>& lengths,
                      const std::vector<uint8_t>* previous = nullptr);

}  // namespace vek::pack
