/*
 * Packs small trees with a comment, a named stream and access descriptors, then parses the
 * finished bytes with checkArchive and checks the service entries. Each test writes its inputs to
 * the scratch folder, runs pack and requires an empty problem list before it looks at single
 * entries. Expected data and checksums come from the input text, not from the archive.
 */
#include <gmock/gmock.h>

#include "crypt/crc32.h"
#include "pack_fixture.h"

namespace vek::pack {

namespace {

using ::testing::ElementsAre;

class ServiceHeaders : public PackTest {};

// crc32Update works on the running value, so it starts from all ones and the result is inverted
// here.
uint32_t crcOf(const std::string& bytes) { return ~crc32Update(0xFFFFFFFF, bytes.data(), bytes.size()); }

std::string dataOf(const std::string& archive, const CheckedEntry& entry) {
  return archive.substr(entry.dataOffset, entry.dataSize);
}

TEST_F(ServiceHeaders, TheCommentComesFirstAndHoldsTheTextWithoutItsByteOrderMark) {
  scratch.write("tree/b.txt", "b");
  const std::string script = ";\xE8\xAF\xB4\xE6\x98\x8E\nPath=C:\\Program Files\\Demo\nSilent=1\n";
  // Only the file gets the three mark bytes; the entry's data and CRC are both compared with the
  // text after them.
  scratch.write("comment.txt", "\xEF\xBB\xBF" + script);
  const std::string bytes = pack("a.vek", {"--comment", scratch.text("comment.txt"), scratch.text("tree")});
  const CheckedArchive archive = checkArchive(bytes);
  ASSERT_THAT(archive.problems, ElementsAre());
  ASSERT_THAT(entryNames(archive), ElementsAre("CMT", "b.txt"));
  const CheckedEntry& comment = archive.entries[0];
  EXPECT_EQ(comment.type, 3u);
  EXPECT_EQ(dataOf(bytes, comment), script);
  EXPECT_TRUE(comment.hasCrc);
  EXPECT_EQ(comment.crc, crcOf(script));
}

TEST_F(ServiceHeaders, StreamsAndDescriptorsFollowTheEntryTheyBelongTo) {
  scratch.write("tree/a.txt", "a");
  scratch.write("tree/dir/b.txt", "b");
  scratch.write("zone.txt", "[ZoneTransfer]\r\nZoneId=3\r\n");
  // The length is given because the bytes contain zeros; without it the string would end after the
  // first byte.
  const std::string descriptor("\x01\x00\x04\x80\x14\x00\x00\x00", 8);
  scratch.write("acl.bin", descriptor);
  const std::string bytes =
      pack("a.vek", {"--add-stream", "dir/b.txt:Zone.Identifier=" + scratch.text("zone.txt"), "--add-acl",
                     "dir=" + scratch.text("acl.bin"), "--add-acl", "dir/b.txt=" + scratch.text("acl.bin"),
                     scratch.text("tree")});
  const CheckedArchive archive = checkArchive(bytes);
  ASSERT_THAT(archive.problems, ElementsAre());
  // Options name their entry, so their order on the command line does not matter between entries:
  // the descriptor of dir precedes dir/b.txt although the stream was requested first. The indexes
  // below rely on this order.
  ASSERT_THAT(entryNames(archive), ElementsAre("a.txt", "dir", "ACL", "dir/b.txt", "STM", "ACL"));
  const CheckedEntry& stream = archive.entries[4];
  EXPECT_EQ(stream.type, 3u);
  EXPECT_EQ(stream.serviceData, ":Zone.Identifier");
  EXPECT_EQ(dataOf(bytes, stream), "[ZoneTransfer]\r\nZoneId=3\r\n");
  EXPECT_EQ(stream.crc, crcOf("[ZoneTransfer]\r\nZoneId=3\r\n"));
  // Entry 2 belongs to dir and entry 5 to dir/b.txt.
  for (size_t at : {2u, 5u}) {
    EXPECT_EQ(archive.entries[at].type, 3u);
    EXPECT_EQ(dataOf(bytes, archive.entries[at]), descriptor);
    EXPECT_FALSE(archive.entries[at].hasServiceData);
  }
}

}  // namespace

}  // namespace vek::pack
