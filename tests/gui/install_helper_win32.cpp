// A stand-in for the programs and processes an installer meets, for the
// GUI tests of the script's installer actions:
//
//   vek-install-helper.exe [ANY ARGUMENTS]
//     As a Setup or Presetup program (under any file name): appends to
//     %VEK_INSTALL_REPORT%\<own name>.txt what it was given (args, cwd,
//     sfxcmd, sfxpar, the files of its working folder). With
//     %VEK_INSTALL_GATE% set, it then creates <gate>\waiting and waits for
//     <gate>\go. Exits with %VEK_INSTALL_EXIT% (default 0).
//   vek-install-helper.exe squat SECONDS FOLDER
//     Makes the hand-off section before any module can, fills it with a
//     block of its own (FOLDER as every shell folder), prints "ready", and
//     after SECONDS prints whether anyone touched it.
//   vek-install-helper.exe watch SECONDS
//     Waits for a module to make the hand-off section, then for its copy to
//     confirm the block; prints handshake=1 and the block's command line
//     and desktop folder, or handshake=0 when SECONDS pass first.
//   vek-install-helper.exe run PROGRAM [ARGUMENTS]
//     Runs PROGRAM and prints its whole 32-bit exit code, which a Unix
//     parent of Wine only sees cut to 8 bits.
//   vek-install-helper.exe folders
//     Prints the current user's desktop, programs, startup and temporary
//     folders.
//   vek-install-helper.exe link FILE.lnk
//     Prints the target, arguments, working folder, description and icon
//     of a shortcut.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/handoff_block.h"
#include "console_text_win32.h"

using namespace vek;

namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

std::u16string fromWide(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

std::u16string environment(const wchar_t* name, const char16_t* absent) {
  wchar_t value[8192];
  const DWORD length = GetEnvironmentVariableW(name, value, 8192);
  if (length == 0 || length >= 8192) return absent;
  return fromWide(value);
}

// The command line after the program's own name, exactly as given.
std::u16string ownArguments() {
  const wchar_t* p = GetCommandLineW();
  if (*p == L'"') {
    for (++p; *p != 0 && *p != L'"'; ++p) {
    }
    if (*p == L'"') ++p;
  } else {
    while (*p != 0 && *p != L' ' && *p != L'\t') ++p;
  }
  if (*p == L' ') ++p;
  return fromWide(p);
}

std::u16string filesHere() {
  std::u16string names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(L"*", &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (std::wcscmp(found.cFileName, L".") == 0 || std::wcscmp(found.cFileName, L"..") == 0) continue;
    if (!names.empty()) names += u"|";
    names += fromWide(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

void appendUtf8(const std::u16string& path, const std::u16string& text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide(text), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                        nullptr);
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide(text), static_cast<int>(text.size()), utf8.data(), bytes, nullptr, nullptr);
  HANDLE file = CreateFileW(wide(path), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written;
  WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  CloseHandle(file);
}

std::u16string ownBaseName() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::u16string name = fromWide(path);
  name = name.substr(name.find_last_of(u"\\/") + 1);
  return name.substr(0, name.rfind(u'.'));
}

void waitAtGate(const std::u16string& gate) {
  appendUtf8(gate + u"\\waiting", u"waiting\n");
  const std::u16string go = gate + u"\\go";
  for (int i = 0; i < 1200 && GetFileAttributesW(wide(go)) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
}

int actAsProgram() {
  wchar_t cwd[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, cwd);
  std::u16string report = u"args=" + ownArguments() + u"\n";
  report += u"cwd=" + fromWide(cwd) + u"\n";
  report += u"sfxcmd=" + environment(L"sfxcmd", u"(unset)") + u"\n";
  report += u"sfxpar=" + environment(L"sfxpar", u"(unset)") + u"\n";
  report += u"files=" + filesHere() + u"\n";
  const std::u16string folder = environment(L"VEK_INSTALL_REPORT", u"");
  if (!folder.empty()) appendUtf8(folder + u"\\" + ownBaseName() + u".txt", report);
  const std::u16string gate = environment(L"VEK_INSTALL_GATE", u"");
  if (!gate.empty()) waitAtGate(gate);
  return _wtoi(wide(environment(L"VEK_INSTALL_EXIT", u"0")));
}

int squat(int seconds, const std::u16string& folder) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT, 0,
                                      sizeof(HandoffBlock), wide(kHandoffMappingName));
  if (mapping == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) return printFailure(u"squat", u"section exists");
  auto* block = static_cast<HandoffBlock*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (block == nullptr) return printFailure(u"squat", u"no view");
  auto* planted = new HandoffBlock{};
  std::u16string command = u"squatter";
  std::memcpy(planted->parentCommandLine, command.c_str(), (command.size() + 1) * sizeof(char16_t));
  for (char16_t* field : {planted->startupFolder, planted->programsFolder, planted->desktopFolder}) {
    std::memcpy(field, folder.c_str(), (folder.size() + 1) * sizeof(char16_t));
  }
  std::memcpy(block, planted, sizeof(HandoffBlock));
  printLine(u"ready");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(seconds) * 1000);
  printLine(u"handshake=" + decimalText(block->handshake));
  printLine(std::u16string(u"unchanged=") +
            (std::memcmp(block->parentCommandLine, planted->parentCommandLine, sizeof(HandoffBlock) - 2) == 0 ? u"1"
                                                                                                              : u"0"));
  return 0;
}

int watch(int seconds) {
  const DWORD deadline = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  HANDLE mapping = nullptr;
  const HandoffBlock* block = nullptr;
  while (GetTickCount() < deadline) {
    if (block == nullptr) {
      mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, wide(kHandoffMappingName));
      if (mapping != nullptr) block = static_cast<const HandoffBlock*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    } else if (static_cast<const volatile uint8_t&>(block->handshake) != 0) {
      printLine(u"handshake=1");
      printLine(u"command=" + std::u16string(block->parentCommandLine));
      printLine(u"desktop=" + std::u16string(block->desktopFolder));
      return 0;
    }
    Sleep(5);
  }
  printLine(block == nullptr ? u"section=0" : u"section=1");
  printLine(u"handshake=0");
  return 0;
}

int runProgram(const std::vector<std::u16string>& args) {
  std::u16string commandLine;
  for (size_t i = 1; i < args.size(); ++i) commandLine += (i > 1 ? u" \"" : u"\"") + args[i] + u"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, const_cast<wchar_t*>(wide(commandLine)), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return printFailure(u"run", u"cannot start " + args[1]);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  printLine(u"exit=" + decimalText(code));
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

std::u16string shellFolder(int id) {
  wchar_t path[MAX_PATH] = L"";
  LPITEMIDLIST list = nullptr;
  if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, id, &list)) && list != nullptr) {
    SHGetPathFromIDListW(list, path);
    CoTaskMemFree(list);
  }
  return fromWide(path);
}

int printFolders() {
  printLine(u"desktop=" + shellFolder(CSIDL_DESKTOPDIRECTORY));
  printLine(u"programs=" + shellFolder(CSIDL_PROGRAMS));
  printLine(u"startup=" + shellFolder(CSIDL_STARTUP));
  wchar_t temp[MAX_PATH] = L"";
  GetTempPathW(MAX_PATH, temp);
  printLine(u"temp=" + fromWide(temp));
  return 0;
}

int printLink(const std::u16string& path) {
  CoInitialize(nullptr);
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))) ||
      FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
      FAILED(file->Load(wide(path), STGM_READ))) {
    return printFailure(u"link", u"cannot load " + path);
  }
  wchar_t text[4096];
  int icon = 0;
  link->GetPath(text, 4096, nullptr, SLGP_RAWPATH);
  printLine(u"target=" + fromWide(text));
  link->GetArguments(text, 4096);
  printLine(u"arguments=" + fromWide(text));
  link->GetWorkingDirectory(text, 4096);
  printLine(u"workdir=" + fromWide(text));
  link->GetDescription(text, 4096);
  printLine(u"description=" + fromWide(text));
  link->GetIconLocation(text, 4096, &icon);
  printLine(u"icon=" + fromWide(text));
  file->Release();
  link->Release();
  return 0;
}

}  // namespace

int main() {
  const std::vector<std::u16string> args = commandArguments();
  if (args.size() == 3 && args[0] == u"squat") return squat(_wtoi(wide(args[1])), args[2]);
  if (args.size() == 2 && args[0] == u"watch") return watch(_wtoi(wide(args[1])));
  if (args.size() >= 2 && args[0] == u"run") return runProgram(args);
  if (args.size() == 1 && args[0] == u"folders") return printFolders();
  if (args.size() == 2 && args[0] == u"link") return printLink(args[1]);
  return actAsProgram();
}
