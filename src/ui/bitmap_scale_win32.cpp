// Scaling of the dialogs' bitmaps (the logo) for high screen resolutions.
#include <windows.h>
#include <wincodec.h>

#include <cstdint>

#include "ui/dialog_layout_win32.h"

namespace vek {

namespace {

// Releases a COM interface when the scaling steps end, however they end.
template <typename T>
struct ComPtr {
  T* p = nullptr;
  ~ComPtr() {
    if (p) p->Release();
  }
  // Gives the raw address and releases nothing held before, so each holder is filled once, while
  // still null.
  T** out() { return &p; }
  T* operator->() const { return p; }
};

// A top-down 32-bit DIB section of width x height; `bits` receives its pixels.
HBITMAP createTopDownDib(int width, int height, void** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height puts the top row first in memory, the order in which CopyPixels writes the
  // rows.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Fant interpolation through the imaging component; null on any failure.
HBITMAP scaleWithImaging(HBITMAP bitmap, int width, int height) {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmap> source;
  ComPtr<IWICBitmapScaler> scaler;
  ComPtr<IWICFormatConverter> converter;
  // The || chain stops at the first failure, so no later step uses an interface that was not
  // obtained. It also needs COM initialised on this thread; otherwise the creation fails and null
  // is returned.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.out()))) ||
      FAILED(factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha, source.out())) ||
      FAILED(factory->CreateBitmapScaler(scaler.out())) ||
      FAILED(scaler->Initialize(source.p, width, height, WICBitmapInterpolationModeFant)) ||
      FAILED(factory->CreateFormatConverter(converter.out())) ||
      // The source keeps its own pixel format; the DIB wants 4 bytes a pixel.
      FAILED(converter->Initialize(scaler.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return nullptr;
  }
  void* bits = nullptr;
  HBITMAP scaled = createTopDownDib(width, height, &bits);
  if (scaled == nullptr) return nullptr;
  // Rows of 4-byte pixels need no padding, so 100 pixels make a stride of 400 bytes.
  const UINT stride = static_cast<UINT>(width) * 4;
  // The converter pulls its pixels through the scaler from the source here, so the holders must
  // live until this call is done.
  if (FAILED(converter->CopyPixels(nullptr, stride, stride * static_cast<UINT>(height), static_cast<BYTE*>(bits)))) {
    // No holder owns the DIB, so it is deleted by hand before the failure is reported.
    DeleteObject(scaled);
    return nullptr;
  }
  return scaled;
}

// Stretches through two memory DCs into a bitmap in the screen's own format. The caller owns the
// result; null means that the bitmap could not be created.
HBITMAP scaleWithStretch(HBITMAP bitmap, const BITMAP& info, int width, int height) {
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  HBITMAP scaled = CreateCompatibleBitmap(screen, width, height);
  if (from && to && scaled) {
    HGDIOBJ oldFrom = SelectObject(from, bitmap);
    HGDIOBJ oldTo = SelectObject(to, scaled);
    StretchBlt(to, 0, 0, width, height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // Both bitmaps leave their DCs before the DCs go: a bitmap still selected can be neither
    // deleted nor selected into another DC.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  ReleaseDC(nullptr, screen);
  return scaled;
}

int screenBitsPerPixel() {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  return bits;
}

}  // namespace

// The caller tells from the handle whether there is a new bitmap to own: getting `bitmap` back
// means nothing was made. The source is not deleted in either case.
HBITMAP scaleBitmap(HBITMAP bitmap, int width, int height) {
  BITMAP info;
  if (GetObjectW(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0 || width <= 0) {
    return bitmap;
  }
  // The product is taken in 64 bits so that large sizes do not overflow. A 300 x 100 bitmap scaled
  // to width 150 gives 50: a requested height of 80 drops to 50, while 40 stays 40.
  const int proportional = static_cast<int>(static_cast<int64_t>(width) * info.bmHeight / info.bmWidth);
  if (proportional < height) height = proportional;
  // A very flat bitmap can round down to no height: 1000 x 1 at width 100 gives 0.
  if (height <= 0) return bitmap;
  HBITMAP scaled = screenBitsPerPixel() >= 32 ? scaleWithImaging(bitmap, width, height)
                                              : scaleWithStretch(bitmap, info, width, height);
  return scaled != nullptr ? scaled : bitmap;
}

}  // namespace vek
