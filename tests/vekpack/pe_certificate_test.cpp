#include "pe_certificate.h"

#include <gmock/gmock.h>

#include "pack_error.h"
#include "pe_test_image.h"
#include "scratch_folder.h"
#include "sfx_layout.h"

namespace vek::pack {

namespace {

using ::testing::HasSubstr;

constexpr size_t kTableSize = 24;

// The image with a certificate table of `kTableSize` bytes at its end, and
// a checksum set as signing tools set it.
std::string signedImage(bool pe32Plus, size_t directoryOffset) {
  std::string image = minimalPeImage(pe32Plus);
  const uint32_t tableOffset = static_cast<uint32_t>(image.size());
  image += std::string("\x18\0\0\0\0\x02\x02\0", 8) + patternBytes(kTableSize - 8, 7);
  putLittle32(image, directoryOffset, tableOffset);
  putLittle32(image, directoryOffset + 4, kTableSize);
  putLittle32(image, kTestChecksumOffset, imageChecksum(image, kTestChecksumOffset));
  return image;
}

TEST(PeCertificate, FindsTheCertificateEntryOfBothLayouts) {
  for (bool pe32Plus : {false, true}) {
    SCOPED_TRACE(pe32Plus);
    const size_t directory = pe32Plus ? kTestDirectoryOffset64 : kTestDirectoryOffset32;
    const std::optional<PeSignatureFields> unsignedFields = findSignatureFields(minimalPeImage(pe32Plus));
    ASSERT_TRUE(unsignedFields);
    EXPECT_FALSE(unsignedFields->isSigned());
    EXPECT_EQ(unsignedFields->directoryOffset, directory);
    EXPECT_EQ(unsignedFields->checksumOffset, kTestChecksumOffset);

    const std::optional<PeSignatureFields> fields = findSignatureFields(signedImage(pe32Plus, directory));
    ASSERT_TRUE(fields);
    EXPECT_TRUE(fields->isSigned());
    EXPECT_EQ(fields->tableOffset, 512u);
    EXPECT_EQ(fields->tableSize, kTableSize);
  }
}

TEST(PeCertificate, OtherFilesHaveNoSignatureFields) {
  const std::string image = minimalPeImage(true);
  auto changed = [&](size_t at, uint32_t value) {
    std::string bytes = image;
    putLittle32(bytes, at, value);
    return bytes;
  };
  const struct {
    const char* label;
    std::string bytes;
  } kCases[] = {
      {"a Linux program", "\x7F" "ELF" + image.substr(4)},
      {"too short", "MZ" + std::string(20, '\0')},
      {"PE header beyond the end", changed(0x3C, 4096)},
      {"no PE signature", changed(64, 0x00004550 + 1)},
      {"unknown optional header", changed(64 + 24, 0x30B)},
      {"only four directories", changed(64 + 24 + 108, 4)},
      {"optional header too small for the entry", changed(64 + 20, 0x00220000 | 112)},
      {"cut inside the directories", image.substr(0, kTestDirectoryOffset64 + 4)},
  };
  for (const auto& c : kCases) EXPECT_FALSE(findSignatureFields(c.bytes)) << c.label;
}

TEST(PeCertificate, StrippingDropsTheTableAndMendsTheChecksum) {
  for (bool checksumSet : {true, false}) {
    SCOPED_TRACE(checksumSet);
    std::string image = signedImage(true, kTestDirectoryOffset64);
    if (!checksumSet) putLittle32(image, kTestChecksumOffset, 0);
    const std::string stripped = stripSignature(image, *findSignatureFields(image), "m.exe");

    std::string expected = minimalPeImage(true);
    if (checksumSet) putLittle32(expected, kTestChecksumOffset, imageChecksum(expected, kTestChecksumOffset));
    EXPECT_EQ(stripped, expected);
  }
}

TEST(PeCertificate, ATableThatIsNotTheLastThingStays) {
  const std::string image = signedImage(false, kTestDirectoryOffset32);
  const std::string followed = image + "archive";
  try {
    stripSignature(followed, *findSignatureFields(followed), "m.exe");
    ADD_FAILURE() << "a table with bytes after it was cut off";
  } catch (const PackError& error) {
    EXPECT_THAT(error.what(), HasSubstr("not at the end"));
  }
  std::string inHeaders = image;
  putLittle32(inHeaders, kTestDirectoryOffset32, 64);
  putLittle32(inHeaders, kTestDirectoryOffset32 + 4, static_cast<uint32_t>(inHeaders.size() - 64));
  EXPECT_THROW(stripSignature(inHeaders, *findSignatureFields(inHeaders), "m.exe"), PackError);
}

TEST(PeCertificate, TheChecksumFoldsCarriesAndCountsTheLength) {
  // Words 0xFFFF and 0x0002 sum to 0x10001, folded to 0x0002; the odd
  // last byte is a word of its own; the checksum field counts as zero.
  const std::string bytes("\xFF\xFF\x02\x00\xAA\xBB\xCC\xDD\x05", 9);
  EXPECT_EQ(imageChecksum(bytes, 4), 0x0002u + 0x0005u + 9u);
  // With the field elsewhere: 0x0002 + 0xBBAA = 0xBBAC; + 0xDDCC = 0x19978,
  // folded to 0x9979; + 0x0005 = 0x997E.
  EXPECT_EQ(imageChecksum(bytes, 100), 0x997Eu + 9u);
}

TEST(PeCertificate, ASignedModuleIsRefusedUnlessItsSignatureIsDropped) {
  ScratchFolder scratch;
  const std::string image = signedImage(true, kTestDirectoryOffset64);
  scratch.write("signed.exe", image);
  try {
    readModule(scratch.text("signed.exe"), false, false);
    ADD_FAILURE() << "a signed module was taken";
  } catch (const PackError& error) {
    EXPECT_THAT(error.what(), HasSubstr("is signed: an archive after its signature would silently break it"));
    EXPECT_THAT(error.what(), HasSubstr("--strip-signature"));
  }
  const std::string module = readModule(scratch.text("signed.exe"), false, true);
  EXPECT_EQ(module, stripSignature(image, *findSignatureFields(image), "signed.exe"));
  EXPECT_FALSE(findSignatureFields(module)->isSigned());
}

}  // namespace

}  // namespace vek::pack
