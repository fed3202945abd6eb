/*
 * Searches the resources of the running executable, which the null module stands for.
 */
#include "ui/rtl_dialog.h"

#include <windows.h>

namespace vek {

bool moduleHasRtlDialog() { return FindResourceW(nullptr, L"RTL", RT_DIALOG) != nullptr; }

}  // namespace vek
