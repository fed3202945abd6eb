// The built GUI module carries what start-up loads: icon 100, bitmap 101,
// the manifest and the string table.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "module_fixture.h"

namespace vek {

namespace {

using ModuleResources = ModuleTest;

TEST_F(ModuleResources, IconLogoManifestAndStrings) {
  EXPECT_NE(LoadIconW(module_, MAKEINTRESOURCEW(100)), nullptr);

  HBITMAP logo = LoadBitmapW(module_, MAKEINTRESOURCEW(101));
  ASSERT_NE(logo, nullptr);
  BITMAP info;
  ASSERT_NE(GetObjectW(logo, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 93);
  EXPECT_EQ(info.bmHeight, 302);
  DeleteObject(logo);

  EXPECT_NE(FindResourceW(module_, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)), nullptr);  // RT_MANIFEST

  wchar_t text[512];
  ASSERT_GT(LoadStringW(module_, 150, text, 512), 0);
  EXPECT_EQ(std::wstring(text), L"错误");
}

}  // namespace

}  // namespace vek
