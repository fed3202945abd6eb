#include "sfx_layout.h"

#include <optional>

#include "archive_format.h"
#include "input_file.h"
#include "pack_error.h"
#include "pe_certificate.h"
#include "translation_block.h"

namespace vek::pack {

namespace {

// The archive search reads 1 MiB less 16 bytes from offset 7 and needs the
// 7 signature bytes inside what it read.
constexpr uint64_t kLastArchiveOffset = 1048560;
// The marker search steps through 128 blocks of 8192 bytes, 8176 apart.
constexpr uint64_t kMarkerStep = 8176;
// 8192 less the 32 bytes that must remain in the block.
constexpr uint64_t kLastMarkerInStep = 8160;
// The last of the 128 blocks starts at 127 * 8176 = 1038352, which makes this 1046512.
constexpr uint64_t kLastMarkerOffset = 127 * kMarkerStep + kLastMarkerInStep;

}  // namespace

std::string readModule(const std::string& path, bool translationFollows, bool dropSignature) {
  std::string module = readWholeFile(path, kLastArchiveOffset, "the module");
  const std::optional<PeSignatureFields> fields = findSignatureFields(module);
  if (fields && fields->isSigned()) {
    if (!dropSignature) {
      throw PackError("the module '" + path +
                      "' is signed: an archive after its signature would silently break it (sign the "
                      "finished self-extractor instead, or give --strip-signature)");
    }
    module = stripSignature(module, *fields, path);
  }
  const std::string signature(reinterpret_cast<const char*>(kArchiveSignature), 6);
  if (module.find(signature) != std::string::npos) {
    throw PackError("the module '" + path + "' already holds an archive signature");
  }
  if (translationFollows && containsTranslationMarker(module)) {
    throw PackError("the module '" + path + "' already holds a translation block");
  }
  return module;
}

size_t translationPadding(uint64_t blockOffset) {
  const uint64_t inStep = blockOffset % kMarkerStep;
  // Offset 8165 gets 11 bytes and moves to 8176, the start of the next step; offset 8160 gets
  // none.
  return inStep > kLastMarkerInStep ? static_cast<size_t>(kMarkerStep - inStep) : 0;
}

void checkTranslationReachable(uint64_t blockOffset) {
  if (blockOffset > kLastMarkerOffset) {
    throw PackError("the translation block would start at offset " + std::to_string(blockOffset) +
                    ", beyond the " + std::to_string(kLastMarkerOffset) + " bytes the module searches");
  }
}

void checkArchiveReachable(uint64_t archiveOffset) {
  if (archiveOffset > kLastArchiveOffset) {
    throw PackError("the archive would start at offset " + std::to_string(archiveOffset) + ", beyond the " +
                    std::to_string(kLastArchiveOffset) + " bytes the module searches");
  }
}

}  // namespace vek::pack
