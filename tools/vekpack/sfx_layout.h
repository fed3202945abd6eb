#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace vek::pack {

// Where the parts of a self-extracting program may go. The module finds its
// archive, and its translation block, only by searching the start of its
// own file; these checks make sure the searches will succeed.

// The module's bytes. Refused when they already hold an archive signature
// (the module would find that one first), and, when a translation block
// follows, when they hold a block marker (it would shadow the new block).
// A signed module is refused too, since the archive after its signature
// would silently break it, unless `dropSignature` asks to drop it.
std::string readModule(const std::string& path, bool translationFollows, bool dropSignature);

// Zero bytes to put between module and translation block. The module tests
// blocks of 8192 bytes that overlap by 16 and looks for the UTF-16 marker
// only where 32 bytes of the block remain, so a marker starting at offsets
// 8161 to 8175 of a step is never seen; padding moves it past them.
size_t translationPadding(uint64_t blockOffset);

// Throw PackError when the marker or the archive signature would start
// beyond the range the module searches.
void checkTranslationReachable(uint64_t blockOffset);
void checkArchiveReachable(uint64_t archiveOffset);

}  // namespace vek::pack
