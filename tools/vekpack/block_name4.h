#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vek::pack {

// The name field of a file block in the older block format.
struct BlockName {
  std::vector<uint8_t> field;
  // The field holds a narrow name, a zero byte and the encoded UTF-16 name
  // (block flag 0x0200); otherwise it is the name in ASCII.
  bool unicode = false;
};

// From a UTF-8 archived name with `/` between components; stored names use
// `\`. A pure-ASCII name is stored as it is. Throws PackError for a name
// with a backslash of its own.
BlockName blockName(const std::string& utf8);

// One byte per UTF-16 unit: ASCII as it is, anything else '?'. Keeping the
// positions in step with the wide name lets the encoding copy runs from it.
std::string narrowName(const std::u16string& wide);

// The compact encoding of `wide` against `narrow` (at least as long): the
// high byte shared by the name, then 2-bit codes packed four to a flag byte,
// each followed by its bytes. The cheapest mix of codes is chosen.
std::vector<uint8_t> encodeUnicodeName(const std::string& narrow, const std::u16string& wide);

}  // namespace vek::pack
