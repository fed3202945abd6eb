#include "base/code_page.h"

#include <windows.h>

#include <climits>
#include <cstring>

namespace vek {

namespace {

int toCount(size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

}  // namespace

bool toNarrow(const char16_t* wide, char* buffer, size_t size) {
  if (size == 0) return false;
  buffer[0] = 0;
  // Length -1 converts the terminator too, so even an empty name gives a nonzero count and 0 can
  // only mean failure.
  const int written = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(wide), -1,
                                          buffer, toCount(size), nullptr, nullptr);
  buffer[size - 1] = 0;
  return written != 0;
}

bool toWide(const char* narrow, char16_t* buffer, size_t size) {
  if (size == 0) return false;
  buffer[0] = 0;
  const int written = MultiByteToWideChar(CP_ACP, 0, narrow, -1,
                                          reinterpret_cast<wchar_t*>(buffer), toCount(size));
  // A buffer that is too small may be filled without a terminator.
  buffer[size - 1] = 0;
  return written != 0;
}

void oemToAnsi(char* text) {
  const size_t length = std::strlen(text);
  if (length > 0) OemToCharBuffA(text, text, static_cast<DWORD>(length));
}

}  // namespace vek
