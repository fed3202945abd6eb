/*
 * Checks that a ProtectedPassword gives back the text it was given, cut to 127 characters, and
 * that the text cannot be found in the object's own memory. The tests set, copy, compare and clear
 * objects; readBack turns getText into a string, and objectHoldsText scans the object's raw bytes.
 * Tests that search for plain text first ask protectionIsIdentity and skip where protectMemory
 * changes nothing, since the search would then find the text whatever the class does.
 */
#include "crypt/protected_password.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "crypt/memory_protection.h"

namespace vek {

namespace {

// The default of 128 holds 127 characters and the terminator. The buffer starts out full of '#',
// so a getText that wrote nothing would give a row of '#' instead of an empty string; the copy
// ends at the first zero character.
std::u16string readBack(const ProtectedPassword& password, size_t size = 128) {
  std::u16string buffer(size, u'#');
  password.getText(buffer.data(), size);
  return std::u16string(buffer.c_str());
}

// The letters run A to Z and start over, so neighbours always differ and a shifted or doubled
// character shows in a comparison.
std::u16string longText(size_t length) {
  std::u16string text;
  for (size_t i = 0; i < length; i++) {
    text.push_back(static_cast<char16_t>(u'A' + i % 26));
  }
  return text;
}

// True when protectMemory leaves a whole block as it is (Wine's stub of
// CryptProtectMemory); the scrambler and the real function never do.
bool protectionIsIdentity() {
  uint8_t block[16];
  for (size_t i = 0; i < sizeof(block); i++) {
    block[i] = static_cast<uint8_t>(i);
  }
  uint8_t copy[16];
  std::memcpy(copy, block, sizeof(block));
  protectMemory(block, sizeof(block), true);
  const bool same = std::memcmp(block, copy, sizeof(block)) == 0;
  protectMemory(block, sizeof(block), false);
  return same;
}

// Whether the object's bytes hold `text` (as UTF-16 in memory) anywhere.
bool objectHoldsText(const ProtectedPassword& password, const std::u16string& text) {
  const auto* object = reinterpret_cast<const unsigned char*>(&password);
  const auto* needle = reinterpret_cast<const unsigned char*>(text.data());
  const size_t needleSize = text.size() * sizeof(char16_t);
  // Steps by one byte, not one character, so the text is found at odd offsets too. A text larger
  // than the object gives false, an empty one true.
  for (size_t at = 0; at + needleSize <= sizeof(ProtectedPassword); at++) {
    if (std::memcmp(object + at, needle, needleSize) == 0) {
      return true;
    }
  }
  return false;
}

TEST(ProtectedPassword, NewObjectHasNoPassword) {
  ProtectedPassword password;
  EXPECT_FALSE(password.isSet());
  EXPECT_EQ(readBack(password), u"");
}

TEST(ProtectedPassword, ReadsBackWhatWasSet) {
  ProtectedPassword password;
  password.setText(u"Secret-\u5BC6\u7801 42");
  EXPECT_TRUE(password.isSet());
  EXPECT_EQ(readBack(password), u"Secret-\u5BC6\u7801 42");
}

TEST(ProtectedPassword, LongPasswordReadsBackAsFirst127Characters) {
  const std::u16string text = longText(200);
  ProtectedPassword password;
  password.setText(text.c_str());
  EXPECT_EQ(readBack(password), text.substr(0, 127));
}

TEST(ProtectedPassword, LengthLimitsAroundTheStoreSize) {
  // 127 is the last length kept whole; 128 loses one character and 129 two.
  for (size_t length : {126u, 127u, 128u, 129u}) {
    const std::u16string text = longText(length);
    ProtectedPassword password;
    password.setText(text.c_str());
    EXPECT_EQ(readBack(password), text.substr(0, 127)) << "length " << length;
  }
}

TEST(ProtectedPassword, EmptyTextClearsThePassword) {
  ProtectedPassword password;
  password.setText(u"something");
  password.setText(u"");
  EXPECT_FALSE(password.isSet());
  EXPECT_EQ(readBack(password), u"");
  password.setText(u"again");
  // A null pointer counts as empty text; the password set just before gives it something to
  // remove.
  password.setText(nullptr);
  EXPECT_FALSE(password.isSet());
  EXPECT_EQ(readBack(password), u"");
}

TEST(ProtectedPassword, ShorterPasswordAfterLongerReadsBackOnlyTheShorter) {
  ProtectedPassword password;
  password.setText(u"a rather long first password");
  password.setText(u"short");
  EXPECT_EQ(readBack(password), u"short");
}

TEST(ProtectedPassword, ShorterPasswordLeavesNothingOfTheLongerInPlain) {
  if (protectionIsIdentity()) {
    GTEST_SKIP() << "protectMemory leaves data as it is here (Wine's CryptProtectMemory stub)";
  }
  ProtectedPassword password;
  // The second OLDTAIL takes characters 13 to 19, wholly past the first 16-byte block (characters
  // 0 to 7), which is all that the short text and its terminator need. Plain remains of the old
  // text in later blocks would be found there.
  password.setText(u"short-OLDTAILOLDTAIL");
  password.setText(u"short");
  EXPECT_FALSE(objectHoldsText(password, u"OLDTAIL"));
}

TEST(ProtectedPassword, ClearRemovesThePassword) {
  ProtectedPassword password;
  password.setText(u"to be cleared");
  password.clear();
  EXPECT_FALSE(password.isSet());
  EXPECT_EQ(readBack(password), u"");
}

TEST(ProtectedPassword, StoredBytesDifferFromThePlainText) {
  if (protectionIsIdentity()) {
    GTEST_SKIP() << "protectMemory leaves data as it is here (Wine's CryptProtectMemory stub)";
  }
  const std::u16string text = u"PlainTextPassword";
  ProtectedPassword password;
  password.setText(text.c_str());
  EXPECT_FALSE(objectHoldsText(password, text));
  // The whole text is 34 bytes and spans more than one 16-byte block. These 10 bytes fit in one,
  // so a single unprotected block at the start would be found even with the rest scrambled.
  EXPECT_FALSE(objectHoldsText(password, u"Plain"));
  EXPECT_EQ(readBack(password), text);  // the store itself stays protected
  EXPECT_FALSE(objectHoldsText(password, text));
}

TEST(ProtectedPassword, EqualsIsExactAndCaseSensitive) {
  ProtectedPassword lower;
  ProtectedPassword upper;
  ProtectedPassword same;
  ProtectedPassword prefix;
  lower.setText(u"password");
  upper.setText(u"PASSWORD");
  same.setText(u"password");
  // One character short of the others: a comparison that stopped at the end of the shorter text
  // would call them equal, so both directions are checked.
  prefix.setText(u"passwor");
  EXPECT_FALSE(lower.equals(upper));
  EXPECT_FALSE(upper.equals(lower));
  EXPECT_TRUE(lower.equals(same));
  EXPECT_FALSE(lower.equals(prefix));
  EXPECT_FALSE(prefix.equals(lower));
  EXPECT_TRUE(lower.equals(lower));
}

TEST(ProtectedPassword, EqualsWithAndWithoutPassword) {
  ProtectedPassword none1;
  ProtectedPassword none2;
  ProtectedPassword some;
  some.setText(u"x");
  EXPECT_TRUE(none1.equals(none2));
  EXPECT_FALSE(none1.equals(some));
  EXPECT_FALSE(some.equals(none1));
}

TEST(ProtectedPassword, PasswordsCutAtTheSameLengthAreEqual) {
  const std::u16string base = longText(127);
  ProtectedPassword first;
  ProtectedPassword second;
  // Both texts have 130 characters and differ only from index 127 on, the part that is cut off.
  first.setText((base + u"XYZ").c_str());
  second.setText((base + u"abc").c_str());
  EXPECT_TRUE(first.equals(second));
}

TEST(ProtectedPassword, CopiesCompareEqual) {
  ProtectedPassword original;
  original.setText(u"copy me");
  ProtectedPassword copy(original);
  EXPECT_TRUE(copy.isSet());
  EXPECT_TRUE(copy.equals(original));
  EXPECT_EQ(readBack(copy), u"copy me");

  ProtectedPassword assigned;
  assigned.setText(u"something else entirely");
  assigned = original;
  EXPECT_TRUE(assigned.equals(original));
  EXPECT_EQ(readBack(assigned), u"copy me");

  ProtectedPassword empty;
  assigned = empty;
  EXPECT_FALSE(assigned.isSet());
  EXPECT_EQ(readBack(assigned), u"");
}

// The bytes are counted from the object's address, so the comparison covers the store only where
// it stands first in the object.
TEST(ProtectedPassword, CopyHoldsTheProtectedBytesUnchanged) {
  ProtectedPassword original;
  original.setText(u"copy me");
  ProtectedPassword copy(original);
  // Same object representation: the copy was not unprotected and protected
  // again (which the scrambler would not show, but a randomised one would).
  EXPECT_EQ(std::memcmp(&copy, &original, ProtectedPassword::kCapacity * sizeof(char16_t)), 0);
}

TEST(ProtectedPassword, SmallBufferGetsTheTextCutAndTerminated) {
  ProtectedPassword password;
  password.setText(u"0123456789ABCDEFGHIJ");
  // Sizes that are not a multiple of 8 characters (16 bytes), below, at and
  // across block boundaries.
  const std::u16string text = u"0123456789ABCDEFGHIJ";
  for (size_t size = 1; size <= 24; size++) {
    std::u16string buffer(size + 4, u'#');
    password.getText(buffer.data(), size);
    // One place goes to the terminator: size 1 gives no characters, size 20 gives 19, and from 21
    // on all 20 fit. Starting at 1 keeps size - 1 from wrapping.
    const size_t expected = size - 1 < text.size() ? size - 1 : text.size();
    EXPECT_EQ(std::u16string(buffer.c_str()), text.substr(0, expected)) << "size " << size;
    for (size_t i = size; i < buffer.size(); i++) {
      EXPECT_EQ(buffer[i], u'#') << "size " << size << ", character " << i;
    }
  }
}

TEST(ProtectedPassword, LargeBufferIsWrittenOnlyWithinTheStoreSize) {
  const std::u16string text = longText(200);
  ProtectedPassword password;
  password.setText(text.c_str());
  std::u16string buffer(300, u'#');
  password.getText(buffer.data(), buffer.size());
  EXPECT_EQ(std::u16string(buffer.c_str()), text.substr(0, 127));
  // 127 characters and the terminator fill indexes 0 to 127; nothing from 128 on may be touched,
  // not even cleared.
  for (size_t i = 128; i < buffer.size(); i++) {
    EXPECT_EQ(buffer[i], u'#') << "character " << i;
  }
}

TEST(ProtectedPassword, UnsetPasswordGivesEmptyTextForAnySize) {
  ProtectedPassword password;
  for (size_t size : {1u, 5u, 128u, 300u}) {
    std::u16string buffer(size, u'#');
    password.getText(buffer.data(), size);
    EXPECT_EQ(buffer[0], u'\0') << "size " << size;
  }
  // With size 0 there is no room even for the terminator, so nothing may be written.
  char16_t untouched = u'#';
  password.getText(&untouched, 0);
  EXPECT_EQ(untouched, u'#');
}

}  // namespace

}  // namespace vek
