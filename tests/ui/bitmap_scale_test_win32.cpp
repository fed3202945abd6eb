#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/dialog_layout_win32.h"

namespace vek {

namespace {

// A width x height bitmap: the left half red, the right half blue.
HBITMAP makeTwoColourBitmap(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = x < width / 2 ? 0xFF0000 : 0x0000FF;
  }
  return CreateBitmap(width, height, 1, 32, pixels.data());
}

BITMAP sizeOf(HBITMAP bitmap) {
  BITMAP info = {};
  GetObjectW(bitmap, sizeof info, &info);
  return info;
}

// The colour (0xRRGGBB) at x, y, read through a 32-bit DIB copy.
uint32_t pixelAt(HBITMAP bitmap, int x, int y) {
  const BITMAP info = sizeOf(bitmap);
  BITMAPINFO request = {};
  request.bmiHeader.biSize = sizeof request.bmiHeader;
  request.bmiHeader.biWidth = info.bmWidth;
  request.bmiHeader.biHeight = -info.bmHeight;
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, info.bmHeight, pixels.data(), &request, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return pixels[static_cast<size_t>(y) * info.bmWidth + x] & 0xFFFFFF;
}

TEST(ScaleBitmap, KeepsProportionsAndColours) {
  // The module's start-up has initialised COM for the imaging component.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HBITMAP logo = makeTwoColourBitmap(40, 20);
  ASSERT_NE(logo, nullptr);
  const struct {
    int width, height;
    int expectedWidth, expectedHeight;
  } cases[] = {
      {50, 25, 50, 25},  // 125 percent both ways
      {50, 50, 50, 25},  // the height follows the width's proportion
      {80, 10, 80, 10},  // a smaller height is kept
  };
  for (const auto& c : cases) {
    HBITMAP scaled = scaleBitmap(logo, c.width, c.height);
    ASSERT_NE(scaled, logo) << c.width << "x" << c.height;
    const BITMAP info = sizeOf(scaled);
    EXPECT_EQ(info.bmWidth, c.expectedWidth);
    EXPECT_EQ(info.bmHeight, c.expectedHeight);
    EXPECT_EQ(pixelAt(scaled, 2, c.expectedHeight / 2), 0xFF0000u);
    EXPECT_EQ(pixelAt(scaled, c.expectedWidth - 3, c.expectedHeight / 2), 0x0000FFu);
    DeleteObject(scaled);
  }
  DeleteObject(logo);
  CoUninitialize();
}

TEST(ScaleBitmap, ImpossibleSizesReturnTheBitmapGiven) {
  HBITMAP logo = makeTwoColourBitmap(40, 20);
  EXPECT_EQ(scaleBitmap(logo, 0, 20), logo);
  EXPECT_EQ(scaleBitmap(logo, 1, 20), logo);  // height 0 by proportion
  EXPECT_EQ(scaleBitmap(nullptr, 50, 25), nullptr);
  DeleteObject(logo);
}

}  // namespace

}  // namespace vek
