/*
 * Converts between the wide text of Windows and the UTF-8 lines of the test tools, and formats
 * numbers as text. Output goes straight to the standard handles through WriteFile, so a line feed
 * stays a single byte.
 */
#include "console_text_win32.h"

#include <windows.h>
#include <shellapi.h>

namespace vek {
namespace {

void writeUtf8(DWORD stream, const std::u16string& text) {
  auto wide = reinterpret_cast<const wchar_t*>(text.data());
  // The first call only measures. The length is passed explicitly, so no terminating zero is
  // counted or written.
  int size = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(text.size()), bytes.data(), size, nullptr,
                      nullptr);
  DWORD written = 0;
  WriteFile(GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
            nullptr);
}

}  // namespace

std::vector<std::u16string> commandArguments() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::u16string> result;
  for (int i = 1; i < count; i++) {
    result.emplace_back(reinterpret_cast<const char16_t*>(arguments[i]));
  }
  // The array and its strings are one block, freed once, after the strings have been copied.
  LocalFree(arguments);
  return result;
}

void printLine(const std::u16string& text) {
  writeUtf8(STD_OUTPUT_HANDLE, text + u"\n");
}

int printFailure(const std::u16string& program, const std::u16string& message) {
  writeUtf8(STD_ERROR_HANDLE, program + u": " + message + u"\n");
  return 1;
}

std::u16string asciiText(const std::string& text) {
  // Each char is widened by itself, which is right only for 7-bit text.
  return std::u16string(text.begin(), text.end());
}

std::u16string decimalText(int64_t value) {
  return asciiText(std::to_string(value));
}

std::u16string hexText(uint64_t value) {
  static const char16_t digits[] = u"0123456789abcdef";
  std::u16string result;
  // Digits come lowest first and go in front: 42 gives "a", then "2a". The body runs at least
  // once, so 0 becomes "0x0".
  do {
    result.insert(result.begin(), digits[value & 15]);
    value >>= 4;
  } while (value != 0);
  return u"0x" + result;
}

}  // namespace vek
