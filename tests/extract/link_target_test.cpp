/*
 * Checks the rule that decides whether a link target stays inside the destination, and the byte
 * layout of the reparse data built for Windows links. The layout tests read the buffer back
 * through small little-endian helpers instead of system structures, so they need no link on disk.
 */
#include "extract/link_target.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {

namespace {

uint32_t u16At(const uint8_t* p) { return p[0] | p[1] << 8; }
// Low half first: the bytes 03 00 00 A0 give 0xA0000003.
uint32_t u32At(const uint8_t* p) { return u16At(p) | u16At(p + 2) << 16; }

// The length counts UTF-16 units, not bytes.
std::u16string textAt(const uint8_t* p, size_t length) {
  std::u16string text;
  for (size_t i = 0; i < length; i++) text += static_cast<char16_t>(u16At(p + 2 * i));
  return text;
}

}  // namespace

// Leading `..` components may use up the entry's folders but no more: a/b/c/link has three, so
// `../../..` just reaches the destination and a fourth leaves it.
TEST(LinkTarget, StaysInside) {
  struct Case {
    const char16_t* entry;
    const char16_t* target;
    bool inside;
  };
  const Case cases[] = {
      {u"dir\\link", u"..\\x", true},
      {u"dir\\link", u"..\\..\\x", false},  // depth 1 - 2
      {u"link", u"x", true},
      {u"link", u".\\x\\.\\y", true},
      {u"link", u"..", false},
      {u"a/b/c/link", u"../../..", true},
      {u"a/b/c/link", u"../../../..", false},
      {u"a\\.\\link", u"..", true},
      {u"a\\.\\link", u"..\\..", false},  // "." adds no depth
      {u"dir\\link", u"..\\..", false},
      {u"dir\\\\link", u"..", true},  // an empty component adds none either
      // `..` after an ordinary component climbs from wherever that
      // component (perhaps a link) points.
      {u"dir\\link", u"x\\..", false},
      {u"a\\b\\link", u"..\\x\\..", false},
      {u"dir\\link", u"..x\\y..\\z", true},  // not `..` components
      // Rooted, qualified and drive names.
      {u"link", u"\\x", false},
      {u"link", u"/etc/passwd", false},
      {u"link", u"C:\\x", false},
      {u"link", u"C:x", false},
      {u"link", u"\\\\server\\share", false},
      {u"\\link", u"x", false},
      {u"C:\\link", u"x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(linkTargetStaysInside(c.entry, c.target), c.inside)
        << std::string(c.entry, c.entry + std::char_traits<char16_t>::length(c.entry)) << " -> "
        << std::string(c.target, c.target + std::char_traits<char16_t>::length(c.target));
  }
}

TEST(LinkTarget, PrintNames) {
  char16_t buffer[64];
  EXPECT_EQ(std::u16string(reparsePrintName(u"\\??\\C:\\data", buffer, 64)), u"C:\\data");
  EXPECT_EQ(std::u16string(reparsePrintName(u"\\??\\UNC\\srv\\share", buffer, 64)), u"\\\\srv\\share");
  EXPECT_EQ(std::u16string(reparsePrintName(u"..\\x", buffer, 64)), u"..\\x");
}

TEST(LinkTarget, JunctionData) {
  uint8_t data[kReparseBufferSize];
  const size_t size = buildReparseData(true, u"\\??\\C:\\data", u"C:\\data", data, sizeof data);
  // The 8 bytes are the header before the counted data. The 12 in the sum below are four 16-bit
  // fields and two terminators.
  ASSERT_EQ(size, 48u + 8);
  EXPECT_EQ(u32At(data), 0xA0000003u);
  EXPECT_EQ(u16At(data + 4), 48u);  // 12 + 2 x 11 + 2 x 7
  EXPECT_EQ(u16At(data + 8), 0u);
  EXPECT_EQ(u16At(data + 10), 22u);
  // The print name starts after the 22 bytes of the target and its 2-byte terminator, which the
  // stated lengths leave out.
  EXPECT_EQ(u16At(data + 12), 24u);
  EXPECT_EQ(u16At(data + 14), 14u);
  EXPECT_EQ(textAt(data + 16, 11), u"\\??\\C:\\data");
  EXPECT_EQ(u16At(data + 16 + 22), 0u);
  EXPECT_EQ(textAt(data + 16 + 24, 7), u"C:\\data");
  EXPECT_EQ(u16At(data + 16 + 24 + 14), 0u);
}

TEST(LinkTarget, SymbolicLinkData) {
  uint8_t data[kReparseBufferSize];
  struct Case {
    const char16_t* target;
    const char16_t* print;
    uint32_t flags;
  };
  for (const Case& c : {Case{u"..\\x", u"..\\x", 1}, Case{u"\\??\\C:\\x", u"C:\\x", 0}}) {
    const size_t t = std::char_traits<char16_t>::length(c.target);
    const size_t p = std::char_traits<char16_t>::length(c.print);
    const size_t size = buildReparseData(false, c.target, c.print, data, sizeof data);
    // For `..\x` twice, t and p are 4, so the size is 40. The target starts at 20 and the print
    // name at 30, after the terminator.
    ASSERT_EQ(size, 16 + 2 * t + 2 * p + 8);
    EXPECT_EQ(u32At(data), 0xA000000Cu);
    EXPECT_EQ(u16At(data + 4), 16 + 2 * t + 2 * p);
    EXPECT_EQ(u16At(data + 12), 2 * t + 2);
    EXPECT_EQ(u32At(data + 16), c.flags);
    EXPECT_EQ(textAt(data + 20, t), c.target);
    EXPECT_EQ(textAt(data + 20 + 2 * t + 2, p), c.print);
  }
}

TEST(LinkTarget, DataThatDoesNotFitIsNotBuilt) {
  std::u16string longTarget(3000, u'a');
  uint8_t data[kReparseBufferSize];
  EXPECT_EQ(buildReparseData(false, longTarget.c_str(), longTarget.c_str(), data, sizeof data), 0u);
  // Even one-letter names need 8 + 12 + 2 + 2 = 24 bytes, so 20 are too few and the result is 0.
  EXPECT_EQ(buildReparseData(true, u"x", u"x", data, 20), 0u);
}

}  // namespace vek
