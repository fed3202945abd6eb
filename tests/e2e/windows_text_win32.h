#pragma once
#include <windows.h>

#include <string>

namespace vek {

inline std::wstring wide(const std::string& utf8) {
  std::wstring text(utf8.size(), L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                                         static_cast<int>(text.size()));
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

// Quoted when it holds blanks; the programs' own splitter reads two quotes
// as one.
inline std::wstring quoted(const std::wstring& argument) {
  if (argument.find_first_of(L" \t") == std::wstring::npos && !argument.empty()) return argument;
  return L"\"" + argument + L"\"";
}

}  // namespace vek
