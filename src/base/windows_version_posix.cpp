#include "base/windows_version.h"

uint32_t windowsVersion() { return 0x0601; }
