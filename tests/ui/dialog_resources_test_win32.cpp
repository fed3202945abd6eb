// The module's dialog templates, read back from the built module: title,
// font, language, size and each control's id, class and text.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "module_fixture.h"

namespace vek {

namespace {

// Serves both for a control read from the module and for one a test expects.
struct Control {
  int id;
  std::u16string cls;  // the class name, or the predefined class's name
  std::u16string text;
};

struct Dialog {
  std::u16string title;
  std::u16string font;
  int pointSize = 0;
  int width = 0;
  int height = 0;
  std::vector<Control> controls;
};

// Reads a DLGTEMPLATEEX and its items: fields are 16-bit words, strings are
// UTF-16 up to a zero, and each item starts on a 4-byte boundary.
class TemplateReader {
 public:
  // Keeps the pointer without copying, so the data must outlive the reader.
  TemplateReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Every read moves pos_, so the fields must be taken in template order, including those whose
  // values are dropped; leaving one out would shift all that follow.
  Dialog read() {
    Dialog dialog;
    EXPECT_EQ(word(), 1);       // version
    EXPECT_EQ(word(), 0xFFFF);  // extended template
    dword();                    // help id
    dword();                    // extended style
    const uint32_t style = dword();
    const int count = word();
    word();
    word();
    dialog.width = word();
    dialog.height = word();
    nameOrOrdinal();  // menu
    nameOrOrdinal();  // class
    dialog.title = text();
    // The font fields are present only when the style has DS_SETFONT; reading them without it
    // would eat into the first item.
    if (style & DS_SETFONT) {
      dialog.pointSize = word();
      word();  // weight
      word();  // italic and character set
      dialog.font = text();
    }
    // The second condition ends the loop when the data runs out before count items are read.
    for (int i = 0; i < count && pos_ < size_; i++) dialog.controls.push_back(item());
    return dialog;
  }

 private:
  Control item() {
    // Rounds up to a multiple of 4: 62 becomes 64, and 64 stays.
    pos_ = (pos_ + 3) & ~size_t{3};
    dword();  // help id
    dword();  // extended style
    dword();  // style
    for (int i = 0; i < 4; i++) word();
    Control control;
    // An extended template holds the id in 32 bits; the cast lets 0xFFFFFFFF come out as -1.
    control.id = static_cast<int32_t>(dword());
    control.cls = nameOrOrdinal();
    control.text = nameOrOrdinal();
    // The right side is evaluated first (C++17), so word() has already moved past the length when
    // the length is added.
    pos_ += word();  // creation data
    return control;
  }

  // Past the end the value is 0 and pos_ still moves on, so the loops in read and text come to an
  // end. memcpy is used because the address need not be aligned.
  uint16_t word() {
    uint16_t value = 0;
    if (pos_ + 2 <= size_) std::memcpy(&value, data_ + pos_, 2);
    pos_ += 2;
    return value;
  }
  uint32_t dword() {
    // The low half comes first in the data, and reading it in its own statement fixes the order of
    // the two calls.
    const uint32_t low = word();
    return low | static_cast<uint32_t>(word()) << 16;
  }
  std::u16string text() {
    std::u16string value;
    for (uint16_t c = word(); c != 0 && pos_ <= size_; c = word()) value += static_cast<char16_t>(c);
    return value;
  }
  // An ordinal names a predefined class (or, for a text, a resource).
  std::u16string nameOrOrdinal() {
    // The first word decides between three forms: 0 is an empty name, 0xFFFF is followed by an
    // ordinal, and anything else is already the first character of a string.
    const uint16_t first = word();
    if (first == 0) return u"";
    if (first == 0xFFFF) {
      switch (word()) {
        case 0x80: return u"Button";
        case 0x81: return u"Edit";
        case 0x82: return u"Static";
        case 0x85: return u"ComboBox";
        default: return u"#ordinal";
      }
    }
    // Steps back so that text() reads that first character again.
    pos_ -= 2;
    return text();
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

class DialogResources : public ModuleTest {
 protected:
  // The template in Chinese (Simplified), the module's only language.
  bool load(const wchar_t* name, Dialog& dialog) {
    const WORD language = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
    HRSRC found = FindResourceExW(module_, MAKEINTRESOURCEW(5), name, language);  // RT_DIALOG
    if (found == nullptr) return false;
    // The memory belongs to the loaded module and isn't freed here; read() copies out what it
    // keeps.
    const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module_, found)));
    dialog = TemplateReader(data, SizeofResource(module_, found)).read();
    return true;
  }

};

// Window class names are compared without regard to case, as the system
// does; the resource compiler may store them in capitals.
bool sameClass(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    // Only A to Z are folded, by adding 32, so "RICHEDIT20W" equals "RichEdit20W".
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Narrows each character by itself, so only ASCII text comes out readable; it serves the failure
// messages.
std::string ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Gives the first control with the id, or null. The pointer leads into dialog.controls and holds
// only while that vector is unchanged.
const Control* findControl(const Dialog& dialog, int id) {
  for (const Control& control : dialog.controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

struct Expected {
  const wchar_t* name;
  std::u16string title;
  std::vector<Control> controls;
};

// Controls are looked up by id, so their order doesn't matter and extra ones aren't reported. A
// missing dialog or control ends the test, while a wrong text or class lets it go on.
TEST_F(DialogResources, EachDialogHasItsTitleFontAndControls) {
  const Expected dialogs[] = {
      {L"STARTDLG",
       u"Orvane 自解压文件",
       {{108, u"Static", u""},
        {104, u"RichEdit20W", u""},
        {101, u"Static", u"目标文件夹(&D)"},
        {102, u"ComboBox", u""},
        {103, u"Button", u"浏览(&W)..."},
        {105, u"Static", u""},
        {107, u"Static", u"安装进度"},
        {106, u"msctls_progress32", u""},
        {IDOK, u"Button", u"安装"},
        {IDCANCEL, u"Button", u"取消"}}},
      {L"LICENSEDLG",
       u"许可证",
       {{102, u"Static", u""}, {101, u"Edit", u""}, {IDOK, u"Button", u"接受"}, {IDCANCEL, u"Button", u"拒绝"}}},
      {L"REPLACEFILEDLG",
       u"确认文件替换",
       {{101, u"Edit", u""},
        {102, u"Static", u""},
        {103, u"Static", u""},
        {104, u"Static", u""},
        {105, u"Static", u""},
        {106, u"Static", u""},
        {107, u"Static", u""},
        {108, u"Button", u"是(&Y)"},
        {109, u"Button", u"否(&N)"},
        {110, u"Button", u"重命名(&R)"},
        {111, u"Button", u"全部选是(&A)"},
        {112, u"Button", u"全部选否(&L)"},
        {113, u"Button", u"取消(&C)"}}},
      {L"RENAMEDLG",
       u"重命名",
       {{101, u"Edit", u""}, {102, u"Edit", u""}, {IDOK, u"Button", u"确定"}, {IDCANCEL, u"Button", u"取消"}}},
      {L"GETPASSWORD1",
       u"输入密码",
       {{102, u"Static", u""}, {101, u"Edit", u""}, {IDOK, u"Button", u"确定"}, {IDCANCEL, u"Button", u"取消"}}},
      {L"ASKNEXTVOL",
       u"需要下一压缩分卷",
       {{101, u"Edit", u""},
        {102, u"Button", u"浏览(&B)..."},
        {IDOK, u"Button", u"确定"},
        {IDCANCEL, u"Button", u"取消"}}},
  };
  for (const Expected& want : dialogs) {
    SCOPED_TRACE(testing::Message() << "dialog " << std::string(want.name, want.name + wcslen(want.name)));
    Dialog dialog;
    ASSERT_TRUE(load(want.name, dialog));
    EXPECT_TRUE(dialog.title == want.title);
    EXPECT_TRUE(dialog.font == u"宋体");
    EXPECT_EQ(dialog.pointSize, 9);
    for (const Control& control : want.controls) {
      const Control* found = findControl(dialog, control.id);
      ASSERT_NE(found, nullptr) << "control " << control.id;
      EXPECT_TRUE(sameClass(found->cls, control.cls))
          << "class of control " << control.id << ": " << ascii(found->cls);
      EXPECT_TRUE(found->text == control.text) << "text of control " << control.id;
    }
  }
}

TEST_F(DialogResources, MainDialogSize) {
  Dialog dialog;
  ASSERT_TRUE(load(L"STARTDLG", dialog));
  // Both sizes are in dialog units, not pixels.
  EXPECT_EQ(dialog.width, 347);
  EXPECT_EQ(dialog.height, 224);
}

}  // namespace

}  // namespace vek
