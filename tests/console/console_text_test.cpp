/*
 * Drives the password and volume questions through a ScriptedTerminal and compares the complete
 * output, with and without a translation table. The fixture writes a small module file into a
 * scratch folder, loads the table from it before each test and unloads it afterwards. Translation
 * goes text by text: a text without an entry in the block stays English.
 */
#include "console/console_text.h"

#include <gtest/gtest.h>

#include <string>

#include "../base/show_wide.h"
#include "../ui/locale_fixture.h"
#include "../vekpack/scratch_folder.h"
#include "console/password_question.h"
#include "console/volume_question.h"
#include "scripted_terminal.h"

namespace vek {

namespace {

// The console's questions with a translation block loaded from a module file.
struct ConsoleTextTest : ::testing::Test {
  void SetUp() override {
    const std::u16string lines =
        kMarkerLine + entryLine(stringKey(u"Enter the password for "), u"Mot de passe pour ") +
        entryLine(stringKey(u"The next volume is needed: "), u"Volume suivant : ");
    // The lines are stored as UTF-16LE behind the letters MZ, and the two zero bytes form the null
    // character that ends them.
    folder.write("module.exe", "MZ" + utf16le(lines) + std::string(2, '\0'));
    loadLocaleTable(folder.path("module.exe").u16string().c_str());
  }
  void TearDown() override { unloadLocaleTable(); }

  ScratchFolder folder;
  RunStateReset state;
};

TEST_F(ConsoleTextTest, QuestionsAreTranslatedWhereTheBlockHasAnEntry) {
  ProtectedPassword store;
  ScriptedTerminal password({u"secret"});
  EXPECT_TRUE(askPasswordQuestion(password, PasswordForEntry, u"a.txt", store));
  EXPECT_EQ(password.output, u"Mot de passe pour a.txt: ");

  char16_t name[64] = u"setup.part2.vek";
  ScriptedTerminal volume({u""});
  EXPECT_TRUE(askVolumeQuestion(volume, name, 64));
  // Only the lead-in has an entry, so the second line stays English within the same question.
  EXPECT_EQ(volume.output,
            u"\nVolume suivant : setup.part2.vek\nPut it in place and press Enter, or type its name: ");
}

TEST_F(ConsoleTextTest, WithoutATableTheEnglishTextStays) {
  // TearDown unloads once more, so unloading has to work with no table loaded.
  unloadLocaleTable();
  EXPECT_EQ(std::u16string(consoleText(u"Enter the password for ")), u"Enter the password for ");
  char16_t name[64] = u"setup.part2.vek";
  ScriptedTerminal volume({u""});
  EXPECT_TRUE(askVolumeQuestion(volume, name, 64));
  EXPECT_EQ(volume.output,
            u"\nThe next volume is needed: setup.part2.vek\nPut it in place and press Enter, or type its name: ");
}

}  // namespace

}  // namespace vek
