/*
 * Builds self-extracting files from a module, an optional translation block and an archive, and
 * checks where each part lies. The expected layout is the unchanged module, zero bytes if the
 * block needs them, the block, then the archive. Module contents are made-up patterns except in
 * one test, which takes a real module from the environment. The last test covers the refusals for
 * parts that end up too far into the file.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "pack_fixture.h"
#include "translation_block.h"

namespace vek::pack {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class SfxAssembly : public PackTest {
 protected:
  void SetUp() override { scratch.write("tree/file.txt", "installed file"); }
};

TEST_F(SfxAssembly, TheArchiveFollowsTheModuleDirectly) {
  const std::string module = "MZ" + patternBytes(5001, 3);
  scratch.write("module.exe", module);
  const std::string plain = pack("plain.vek", {scratch.text("tree")});
  const std::string sfx = pack("setup.exe", {"--sfx", scratch.text("module.exe"), scratch.text("tree")});
  EXPECT_EQ(sfx.substr(0, module.size()), module);
  EXPECT_THAT(findSignatures(sfx), ElementsAre(module.size()));
  // Byte equality means that nothing in the archive may depend on the module's length or on when
  // it was packed. This holds for a tree without service headers, as only those carry the packing
  // time.
  EXPECT_EQ(sfx.substr(module.size()), plain);
}

TEST_F(SfxAssembly, ATranslationBlockSitsBetweenModuleAndArchive) {
  const std::string translation = "1a2b3c4d=Install\n";
  scratch.write("zh.txt", translation);
  const std::string block = makeTranslationBlock(translation);
  // A module of 4096 bytes needs no padding. One of 16346 ends 8170 bytes into the search block
  // that starts at 8176, where fewer than 32 bytes remain for the UTF-16 marker, so zeros must
  // carry the block to 16352, the start of the next one.
  for (size_t moduleSize : {4096u, 8176u + 8170u}) {
    const std::string module = "MZ" + patternBytes(moduleSize - 2, 4);
    scratch.write("module.exe", module);
    const std::string sfx =
        pack("setup.exe", {"--sfx", scratch.text("module.exe"), "--locale", scratch.text("zh.txt"), scratch.text("tree")});
    EXPECT_EQ(sfx.compare(0, module.size(), module), 0);
    const size_t blockAt = sfx.find(block);
    ASSERT_NE(blockAt, std::string::npos);
    // Only zero bytes may come between the module and its block.
    EXPECT_EQ(sfx.substr(module.size(), blockAt - module.size()), std::string(blockAt - module.size(), '\0'));
    // Exactly one hit also shows that neither the module nor the block contains a signature, which
    // would end the module's search too early.
    EXPECT_THAT(findSignatures(sfx), ElementsAre(blockAt + block.size()));
    EXPECT_THAT(checkArchive(sfx, blockAt + block.size()).problems, ElementsAre());
  }
}

TEST_F(SfxAssembly, TheBuiltModuleIsUsedAsItIs) {
  const char* modulePath = std::getenv("VEK_SFX_MODULE");
  if (modulePath == nullptr) GTEST_SKIP() << "VEK_SFX_MODULE names no module";
  const std::string module = readFile(modulePath);
  ASSERT_FALSE(module.empty());
  const std::string sfx = pack("setup.exe", {"--sfx", modulePath, scratch.text("tree")});
  EXPECT_EQ(sfx.compare(0, module.size(), module), 0);
  EXPECT_THAT(findSignatures(sfx), ElementsAre(module.size()));
  EXPECT_THAT(checkArchive(sfx, module.size()).problems, ElementsAre());
}

TEST_F(SfxAssembly, AnArchiveBeyondTheSearchedRangeIsRefused) {
  // One byte over the limit, so the module is refused on its own size.
  scratch.write("huge.exe", std::string(1048561, 'M'));
  EXPECT_THAT(packFailure({scratch.text("a.exe"), "--sfx", scratch.text("huge.exe"), scratch.text("tree")}),
              HasSubstr("larger than 1048560"));
  scratch.write("large.exe", std::string(1040000, 'M'));
  std::string translation;
  // This module fits, with 8560 bytes to spare. The 200 lines of 42 characters come to 8400
  // characters, or 16800 bytes in UTF-16, which pushes the archive past the limit.
  for (int i = 0; i < 200; i++) translation += "1a2b3c4d=a translated text of some length\n";
  scratch.write("zh.txt", translation);
  EXPECT_THAT(packFailure({scratch.text("a.exe"), "--sfx", scratch.text("large.exe"), "--locale",
                           scratch.text("zh.txt"), scratch.text("tree")}),
              HasSubstr("beyond the 1048560 bytes"));
  // Neither refusal may leave a file under the output name.
  EXPECT_FALSE(std::filesystem::exists(scratch.path("a.exe")));
}

}  // namespace

}  // namespace vek::pack
