#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pack_fixture.h"
#include "unpack_archive.h"

namespace vek::pack {

// Sample contents that compress like their kind.
// Words drawn from a small vocabulary: compresses like prose.
std::string textLike(size_t size, uint32_t seed);
// x86-64 style code: calls and jumps with near targets among other bytes,
// behind an ELF header so that the automatic filter picks it up.
std::string elfLike(size_t size);
// 16-bit stereo samples that wander in small random steps, as recorded
// sound does: close neighbours, hardly any exact repeats.
std::string audioLike(size_t samples);
// 32-bit ARM code: branch-with-link words to a few targets.
std::string armLike(size_t words);

// Packs a scratch folder "in" and decodes every file with the module's
// reader and decoder.
class RoundTripTest : public PackTest {
 protected:
  // Packs the scratch folder "in" with `options` and decodes every file.
  UnpackedArchive packAndUnpack(const std::vector<std::string>& options, uint32_t threads = 1);
  void put(const std::string& name, const std::string& bytes);
  // Every file came back whole and verified.
  void expectAllBack(const UnpackedArchive& archive);
  // Prose, small, empty and one-byte files, noise, a program and runs.
  void putMixedTree();

  std::map<std::string, std::string> files;
};

}  // namespace vek::pack
