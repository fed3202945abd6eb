#include "header_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "archive_checker.h"
#include "archive_format.h"
#include "entry_header.h"
#include "pack_error.h"

namespace vek::pack {

namespace {

std::string archiveOf(const std::vector<std::vector<uint8_t>>& headers) {
  std::string bytes(reinterpret_cast<const char*>(kArchiveSignature), kSignatureSize);
  for (const auto& header : headers) bytes.append(header.begin(), header.end());
  return bytes;
}

TEST(HeaderFrame, MainAndEndHeadersAloneMakeASoundEmptyArchive) {
  const std::vector<uint8_t> end = buildEndHeader();
  // Checksum, size 3, type, flags and the end flags.
  EXPECT_EQ(end.size(), 8u);
  const CheckedArchive archive = checkArchive(archiveOf({buildMainHeader(false), end}));
  EXPECT_TRUE(archive.problems.empty()) << archive.problems.front();
  EXPECT_TRUE(archive.entries.empty());
}

// The size of a header from its type field on.
uint64_t bodySize(const std::vector<uint8_t>& header) {
  size_t sizeBytes = 1;
  while (header[4 + sizeBytes - 1] & 0x80) sizeBytes++;
  return header.size() - 4 - sizeBytes;
}

// A service header made exactly `size` bytes long (at least 1 MiB) by its
// service data. From 1 MiB on, every size field in it takes three bytes, so
// the header grows byte for byte with the data.
EntryHeader serviceHeaderOfSize(uint64_t size) {
  EntryHeader header;
  header.type = HeaderTypeService;
  header.name = "STM";
  header.serviceData.assign(1u << 20, 'x');
  const uint64_t body = bodySize(buildEntryHeader(header));
  header.serviceData.resize(header.serviceData.size() + (size - body), 'x');
  return header;
}

TEST(HeaderFrame, TheLargestHeaderFitsAThreeByteSizeAndOneMoreByteIsRefused) {
  EntryHeader largest = serviceHeaderOfSize(kMaxHeaderSize);
  const std::vector<uint8_t> bytes = buildEntryHeader(largest);
  ASSERT_EQ(bytes.size(), 4 + 3 + kMaxHeaderSize);
  const CheckedArchive archive = checkArchive(archiveOf({buildMainHeader(false), bytes, buildEndHeader()}));
  EXPECT_TRUE(archive.problems.empty()) << archive.problems.front();
  ASSERT_EQ(archive.entries.size(), 1u);
  EXPECT_EQ(archive.entries[0].serviceData.size(), largest.serviceData.size());

  largest.serviceData += 'x';
  EXPECT_THROW(buildEntryHeader(largest), PackError);
}

}  // namespace

}  // namespace vek::pack
