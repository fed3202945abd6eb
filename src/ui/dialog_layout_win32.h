#pragma once
#include <windows.h>

namespace vek {

// Translates and resizes a dialog from the translation block: called with
// every message of every dialog procedure before its own handling, with
// the dialog's resource name. Never consumes the message.
void localizeDialog(HWND dialog, UINT message, const char16_t* resourceName);

// `value` scaled from 96 to the screen's logical pixels per inch.
int scaleX(int value);
int scaleY(int value);

// Rescales the bitmaps of the dialog's static controls for screens above
// 120 pixels per inch. `sharedLogo` is never deleted.
void scaleDialogBitmaps(HWND dialog, HBITMAP sharedLogo);

// A copy of `bitmap` scaled to `width` and at most `height` (less when the
// proportions ask for it), or `bitmap` itself when scaling fails.
HBITMAP scaleBitmap(HBITMAP bitmap, int width, int height);

}  // namespace vek
