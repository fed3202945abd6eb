#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "compress/lz_token.h"

namespace vek::pack {

// Where the code blocks of these tokens should end (indices one past each
// block's last token, the last one the count): a stretch is cut in halves,
// down to `smallest` tokens, wherever the halves with tables of their own
// cost fewer bits than the whole with one set.
std::vector<size_t> splitBlocks(std::span<const Token> tokens, size_t smallest);

}  // namespace vek::pack
