#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "compress/lz_token.h"

namespace vek::pack {

// Where the code blocks of these tokens should end (indices one past each
// block's last token, the last one the count): blocks of `smallest` tokens
// or more, each ending where tables of their own for the next tokens cost
// fewer bits than going on with one set.
std::vector<size_t> splitBlocks(std::span<const Token> tokens, size_t smallest);

}  // namespace vek::pack
