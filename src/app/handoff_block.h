#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// The shared-memory block a parent passes to its elevated copy: byte layout
// fixed, little-endian wide characters, 28674 bytes in all.
#pragma pack(push, 1)
struct HandoffBlock {
  uint8_t handshake;  // 0 from the parent; the copy sets 1 once it has read the block
  uint8_t alignment;
  char16_t parentCommandLine[8192];
  char16_t startupFolder[2048];
  char16_t programsFolder[2048];
  char16_t desktopFolder[2048];
};
#pragma pack(pop)

static_assert(sizeof(HandoffBlock) == 28674);
static_assert(offsetof(HandoffBlock, parentCommandLine) == 2);
static_assert(offsetof(HandoffBlock, startupFolder) == 16386);
static_assert(offsetof(HandoffBlock, programsFolder) == 20482);
static_assert(offsetof(HandoffBlock, desktopFolder) == 24578);

// Name of the file mapping that carries the block.
inline constexpr char16_t kHandoffMappingName[] = u"orvanesfxmappingfile.tmp";

}  // namespace vek
