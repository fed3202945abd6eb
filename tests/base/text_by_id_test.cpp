#include "base/text_by_id.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vek {

namespace {

struct Entry {
  uint32_t id;
  const char16_t* text;
};

// Texts written out here independently of strings.txt, picked for what the
// generated resource script and C++ table have to carry through: full-width
// punctuation, line feeds, double quotes, a semicolon, format conversions.
constexpr Entry kEntries[] = {
    {100, u"选择目标文件夹"},
    {101, u"正在解压 %s"},
    {104, u"文件“%s”头被破坏"},
    {122, u"加密的文件 %s 里发生校验和错误。损坏的文件或错误的密码。"},
    {151, u"执行指定操作时发生错误\n查看信息窗口获取更多细节信息"},
    {160, u"某些文件无法被创建。\n请关闭所有正在运行的应用程序,重新启动 Windows 并再次运行此安装程序"},
    {170, u"<style>body{font-family:\"Arial,宋体\";font-size:12;}</style>"
          u"<ul><li>单击 <b>安装</b> 按钮开始解压。</li><br><br>"},
    {173, u"</li>"},
    {175, u"<li>如果指定的目标文件夹不存在，在文件解压前它将被自动创建。"},
    {195, u"路径和文件名总长度必须不能超过 %d 个字符"},
    {210, u"无法复制 %s 到 %s。"},
    {231, u"继续"},
};

// Every id of the table; all others have no text.
constexpr uint32_t kAllIds[] = {
    100, 101, 102, 103, 104, 105, 106, 110, 111, 112, 113, 114, 120, 121,
    122, 123, 124, 131, 132, 133, 134, 140, 141, 142, 143, 144, 150, 151,
    152, 153, 154, 160, 161, 162, 170, 171, 172, 173, 174, 175, 176, 180,
    185, 186, 190, 191, 195, 200, 201, 210, 220, 221, 225, 230, 231,
};

class TextByIdTest : public testing::TestWithParam<Entry> {};

TEST_P(TextByIdTest, GivesTheExactText) {
  EXPECT_EQ(std::u16string(textById(GetParam().id)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, TextByIdTest, testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<Entry>& info) {
                           return "Id" + std::to_string(info.param.id);
                         });

TEST(TextById, AbsentIdGivesEmptyText) {
  // 0x10064 has the low word of 100: a string id never goes beyond 16 bits.
  for (uint32_t id : {0u, 99u, 107u, 232u, 523u, 1030u, 1137u, 0xFFFFu, 0x10064u}) {
    EXPECT_EQ(std::u16string(textById(id)), u"") << id;
  }
}

TEST(TextById, TextsExistForExactlyTheTableIds) {
  std::vector<uint32_t> found;
  for (uint32_t id = 0; id <= 0xFFFF; id++) {
    if (textById(id)[0] != 0) found.push_back(id);
  }
  EXPECT_EQ(found, std::vector<uint32_t>(std::begin(kAllIds), std::end(kAllIds)));
}

TEST(TextById, NinthCallReturnsTheFirstBufferAgain) {
  const char16_t* first = textById(100);
  std::set<const char16_t*> buffers{first};
  for (uint32_t id = 101; id < 108; id++) buffers.insert(textById(id));
  EXPECT_EQ(buffers.size(), 8u);
  // Seven further calls leave the first result intact.
  EXPECT_EQ(std::u16string(first), u"选择目标文件夹");
  EXPECT_EQ(textById(231), first);
  EXPECT_EQ(std::u16string(first), u"继续");
}

}  // namespace

}  // namespace vek
