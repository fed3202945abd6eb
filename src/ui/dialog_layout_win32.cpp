/*
 * Adapts dialogs to the language and the screen. localizeDialog reacts to two messages: the font
 * message sets right-to-left layout, and initialisation translates the texts and applies the size
 * factors, first to the dialog and then to its children. scaleDialogBitmaps separately replaces
 * the pictures of static controls on dense screens, using scaleX and scaleY for the target size.
 * Both walk the children through forEachChild.
 */
#include "ui/dialog_layout_win32.h"

#include "ui/locale_table.h"

namespace vek {

namespace {

constexpr size_t kTitleSize = 1024;
constexpr size_t kControlTextSize = 1024;
constexpr int kMaxChildren = 512;
constexpr int kScaleThreshold = 124;  // reached from 120 pixels per inch

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// The dialog's children in order, at most kMaxChildren, stopping should the
// sequence come round to the first again.
template <typename Visit>
void forEachChild(HWND dialog, Visit visit) {
  HWND first = GetWindow(dialog, GW_CHILD);
  HWND child = first;
  for (int i = 0; child != nullptr && i < kMaxChildren; ++i) {
    visit(child);
    child = GetWindow(child, GW_HWNDNEXT);
    if (child == first) break;
  }
}

void translateWindowText(HWND window, const char16_t* resourceName) {
  char16_t text[kControlTextSize];
  auto* wide = reinterpret_cast<wchar_t*>(text);
  // Windows without text, such as picture controls, are left alone.
  if (GetWindowTextW(window, wide, static_cast<int>(kControlTextSize)) <= 0) return;
  translate(text, text, kControlTextSize, TranslateDialog, resourceName);
  SetWindowTextW(window, wide);
}

// Frame sizes of the dialog as the layout arithmetic counts them.
struct Frame {
  RECT window;
  int nonClientWidth;
  int nonClientHeight;
};

// Takes the part of the window outside the client area, counted one pixel larger: a window 400
// wide with a client width of 390 gives 11.
Frame measure(HWND dialog) {
  Frame frame;
  RECT client;
  GetWindowRect(dialog, &frame.window);
  GetClientRect(dialog, &client);
  frame.nonClientWidth = width(frame.window) + 1 - client.right;
  frame.nonClientHeight = height(frame.window) + 1 - client.bottom;
  return frame;
}

// Grows or shrinks the dialog by the size factors, keeping its centre when
// it is a centred dialog; answers the window rectangle afterwards.
RECT resizeDialog(HWND dialog, const Frame& frame, int factorX, int factorY) {
  RECT client;
  GetClientRect(dialog, &client);
  // Only the client area is scaled; the border and caption keep their size. With 11, 390 and a
  // factor of 150 the width becomes 11 + 585 = 596.
  const int newWidth = frame.nonClientWidth + client.right * factorX / 100;
  const int newHeight = frame.nonClientHeight + client.bottom * factorY / 100;
  int left = frame.window.left;
  int top = frame.window.top;
  if (GetWindowLongW(dialog, GWL_STYLE) & DS_CENTER) {
    // Half the growth goes to each side: from 400 to 596 the left edge moves by -98, say from 300
    // to 202. The clamps below keep the title bar from leaving the screen at the left or top.
    left += (width(frame.window) - newWidth) / 2;
    top += (height(frame.window) - newHeight) / 2;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
  }
  MoveWindow(dialog, left, top, newWidth, newHeight, TRUE);
  RECT resized;
  GetWindowRect(dialog, &resized);
  return resized;
}

// Turns the child's screen position into client coordinates, then scales it. `dialog` must be the
// rectangle after resizing, since the children moved along with the window. With the dialog at
// 202, a child at 227 and a frame width of 11, x is (227 - 5 - 202) * 150 / 100 = 30.
void resizeChild(HWND child, const Frame& frame, const RECT& dialog, int factorX, int factorY) {
  RECT r;
  GetWindowRect(child, &r);
  const int x = (r.left - frame.nonClientWidth / 2 - dialog.left) * factorX / 100;
  const int y = (r.top + GetSystemMetrics(SM_CYDLGFRAME) - frame.nonClientHeight - dialog.top) * factorY / 100;
  MoveWindow(child, x, y, (width(r) + 1) * factorX / 100, (height(r) + 1) * factorY / 100, TRUE);
}

void onInitDialog(HWND dialog, const char16_t* resourceName) {
  int factorX = 100;
  int factorY = 100;
  dialogSizeFactors(resourceName, &factorX, &factorY);
  const bool resized = factorX != 100 || factorY != 100;
  // Measured before the resize, while window and client area still have their original sizes.
  const Frame frame = measure(dialog);
  RECT dialogRect = frame.window;
  if (resized) dialogRect = resizeDialog(dialog, frame, factorX, factorY);

  translateWindowText(dialog, resourceName);
  forEachChild(dialog, [&](HWND child) {
    translateWindowText(child, resourceName);
    if (resized) resizeChild(child, frame, dialogRect, factorX, factorY);
  });
}

int pixelsPerInch(int index) {
  HDC screen = GetDC(nullptr);
  const int value = GetDeviceCaps(screen, index);
  ReleaseDC(nullptr, screen);
  return value;
}

bool isBitmapStatic(HWND window) {
  wchar_t className[16];
  if (GetClassNameW(window, className, 16) == 0 || lstrcmpiW(className, L"STATIC") != 0) return false;
  // The static type is a number within the mask, not a flag of its own, so it is compared as a
  // whole.
  return (GetWindowLongW(window, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
}

}  // namespace

// WM_SETFONT reaches a dialog before its controls are created, so children created afterwards
// inherit the mirrored layout. At WM_INITDIALOG they already exist and can be translated and
// moved.
void localizeDialog(HWND dialog, UINT message, const char16_t* resourceName) {
  if (message == WM_INITDIALOG) {
    onInitDialog(dialog, resourceName);
  } else if (message == WM_SETFONT && localeIsRtl()) {
    SetWindowLongW(dialog, GWL_EXSTYLE, GetWindowLongW(dialog, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
  }
}

int scaleX(int value) {
  // Read once and kept, so a later change of resolution is not seen. At 144 pixels per inch, 100
  // becomes 150.
  static const int perInch = pixelsPerInch(LOGPIXELSX);
  return value * perInch / 96;
}

int scaleY(int value) {
  static const int perInch = pixelsPerInch(LOGPIXELSY);
  return value * perInch / 96;
}

void scaleDialogBitmaps(HWND dialog, HBITMAP sharedLogo) {
  // At 120 pixels per inch 100 becomes 125 and passes the threshold; at 96 it stays 100 and
  // nothing is done.
  if (scaleX(100) <= kScaleThreshold && scaleY(100) <= kScaleThreshold) return;
  forEachChild(dialog, [&](HWND child) {
    if (!isBitmapStatic(child)) return;
    auto bitmap = reinterpret_cast<HBITMAP>(SendMessageW(child, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info;
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0) return;
    HBITMAP scaled = scaleBitmap(bitmap, scaleX(info.bmWidth), scaleY(info.bmHeight));
    // The same handle means that no scaled copy was made; going on would delete the bitmap the
    // control still shows.
    if (scaled == bitmap) return;
    auto previous = reinterpret_cast<HBITMAP>(
        SendMessageW(child, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(scaled)));
    // The control hands back its former bitmap, which nothing else here would free.
    if (previous != nullptr && previous != sharedLogo) DeleteObject(previous);
  });
}

}  // namespace vek
