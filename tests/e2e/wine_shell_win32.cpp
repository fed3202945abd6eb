/*
 * Starts Unix programs from a Windows process under Wine and translates paths for them. Wine is
 * recognised by exports that only its own system DLLs have, looked up at run time so the program
 * still loads on real Windows. The shell runs detached, so startShell reports only whether it
 * started.
 */
#include "wine_shell_win32.h"

#include <windows.h>

#include "windows_text_win32.h"

namespace vek {

namespace {

using UnixFileName = char*(CDECL*)(const wchar_t*);

// Wine splits the command line as Windows does before it hands it to the
// Unix program: double quotes around each argument, inner ones escaped.
std::wstring windowsQuoted(const std::string& argument) {
  std::wstring quoted = L"\"";
  for (const wchar_t c : wide(argument)) {
    // An argument a"b becomes "a\"b", so its quote does not end the argument.
    if (c == L'"' || c == L'\\') quoted += L'\\';
    quoted += c;
  }
  return quoted + L"\"";
}

}  // namespace

bool runningUnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

std::string unixPathOf(const std::filesystem::path& path) {
  const auto convert = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (convert == nullptr) return "";
  char* name = convert(path.wstring().c_str());
  if (name == nullptr) return "";
  std::string text = name;
  // Wine allocates the name on the process heap and leaves freeing it to the caller.
  HeapFree(GetProcessHeap(), 0, name);
  return text;
}

bool startShell(const std::string& script, const std::vector<std::string>& arguments) {
  // The closing sh becomes $0, which makes the first of `arguments` $1.
  std::wstring commandLine = L"/bin/sh -c " + windowsQuoted(script) + L" sh";
  for (const std::string& argument : arguments) commandLine += L" " + windowsQuoted(argument);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace vek
