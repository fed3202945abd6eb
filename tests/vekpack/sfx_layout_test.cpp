#include "sfx_layout.h"

#include <gmock/gmock.h>

#include "pack_error.h"
#include "scratch_folder.h"
#include "translation_block.h"

namespace vek::pack {

namespace {

using ::testing::HasSubstr;

// The module's search for its translation block, as it reads its own
// file: 128 blocks of 8192 bytes, each starting 16 bytes before the end of
// the previous one; at every position up to 16 bytes before a block's end
// the single-byte marker, the UTF-16 marker where 32 bytes of the block
// remain, and the archive signature, which ends the search.
long findBlockLikeTheModule(const std::string& file) {
  const std::string narrow = "***messages**";
  const std::string wide("*\0*\0*\0m\0e\0s\0s\0a\0g\0e\0s\0*\0*\0", 26);
  const std::string signature = "Vek!\x1A\x07";
  for (size_t block = 0; block < 128; block++) {
    const size_t start = block * 8176;
    if (start >= file.size()) break;
    const size_t length = std::min<size_t>(8192, file.size() - start);
    for (size_t j = 0; j + 16 <= length; j++) {
      const size_t at = start + j;
      if (file.compare(at, narrow.size(), narrow) == 0) return static_cast<long>(at);
      if (length - j >= 32 && file.compare(at, wide.size(), wide) == 0) return static_cast<long>(at);
      if (file.compare(at, signature.size(), signature) == 0) return -1;
    }
  }
  return -1;
}

std::string sfxWithBlockAt(size_t moduleSize, size_t padding) {
  std::string file(moduleSize + padding, '\x90');
  file += makeTranslationBlock("12345678=x\n");
  file += "Vek!\x1A\x07\x01";
  file += std::string(64, '\0');
  return file;
}

TEST(SfxLayout, PaddingKeepsTheBlockWhereTheModuleFindsIt) {
  for (size_t base : {0u, 8176u, 7u * 8176u}) {
    for (size_t size = base + 8100; size < base + 8200; size++) {
      const size_t padding = translationPadding(size);
      EXPECT_EQ(findBlockLikeTheModule(sfxWithBlockAt(size, padding)), static_cast<long>(size + padding)) << size;
      // The padding is there only where the module would miss the block.
      const bool missed = findBlockLikeTheModule(sfxWithBlockAt(size, 0)) != static_cast<long>(size);
      EXPECT_EQ(missed, padding != 0) << size;
    }
  }
}

TEST(SfxLayout, PartsMustStartWithinTheSearchedRange) {
  EXPECT_NO_THROW(checkArchiveReachable(1048560));
  EXPECT_THROW(checkArchiveReachable(1048561), PackError);
  EXPECT_NO_THROW(checkTranslationReachable(127 * 8176 + 8160));
  EXPECT_THROW(checkTranslationReachable(127 * 8176 + 8161), PackError);
}

TEST(SfxLayout, ModulesThatWouldFindTheWrongThingAreRefused) {
  ScratchFolder scratch;
  scratch.write("plain.exe", "MZ program bytes");
  scratch.write("sfx.exe", std::string("MZ program bytes Vek!\x1A\x07\x01\0", 26) + "old archive");
  scratch.write("translated.exe", "MZ program bytes" + makeTranslationBlock("12345678=x"));

  EXPECT_EQ(readModule(scratch.text("plain.exe"), true, false), "MZ program bytes");
  EXPECT_NO_THROW(readModule(scratch.text("translated.exe"), false, false));
  try {
    readModule(scratch.text("sfx.exe"), false, false);
    ADD_FAILURE() << "a module with an archive was taken";
  } catch (const PackError& error) {
    EXPECT_THAT(error.what(), HasSubstr("already holds an archive signature"));
  }
  try {
    readModule(scratch.text("translated.exe"), true, false);
    ADD_FAILURE() << "a second translation block was taken";
  } catch (const PackError& error) {
    EXPECT_THAT(error.what(), HasSubstr("already holds a translation block"));
  }
}

}  // namespace

}  // namespace vek::pack
