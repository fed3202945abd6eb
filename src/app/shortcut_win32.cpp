/*
 * Builds a .lnk file from the fields of a Shortcut command. The source is split and made absolute,
 * the link's path is put together from folder, subfolder and name, and the shell's COM object then
 * writes the file. The calling thread needs COM initialised; otherwise no object is created and
 * the shortcut is silently left out.
 */
#include "app/shortcut_win32.h"

#include <windows.h>
#include <shlobj.h>

#include "app/sfx_state.h"
#include "app/shell_folders_win32.h"
#include "app/shortcut_source.h"
#include "base/full_path.h"
#include "base/path_names.h"
#include "base/wide_text.h"
#include "io/file_system.h"

namespace vek {

namespace {

// wchar_t is 16 bits wide on Windows, like char16_t, so only the type changes.
const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// The parent's folder from the hand-off, else the current user's.
void shortcutFolder(char16_t kind, char16_t* folder) {
  // The desktop is the default: a kind other than P or T, even an empty one, ends up there.
  const char16_t* handedOver = sfx.handoff.desktopFolder;
  int folderId = CSIDL_DESKTOPDIRECTORY;
  if (kind == u'P') {
    handedOver = sfx.handoff.programsFolder;
    folderId = CSIDL_PROGRAMS;
  } else if (kind == u'T') {
    handedOver = sfx.handoff.startupFolder;
    folderId = CSIDL_STARTUP;
  }
  copyBounded(folder, handedOver, kPathSize);
  if (folder[0] == 0) readShellFolder(folderId, folder);
}

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// The link's own path and the subfolder it lies in. The second stays empty without a subfolder,
// and makeShortcut then sends no change notice.
struct ShortcutFile {
  char16_t path[kPathSize];
  char16_t folderToNotify[kPathSize];
};

void shortcutPath(const ScriptFields& fields, ShortcutFile& file) {
  shortcutFolder(upper(fields.field[0][0]), file.path);
  addTrailingSeparator(file.path, kPathSize);
  file.folderToNotify[0] = 0;
  if (fields.field[2][0] != 0) {
    appendBounded(file.path, fields.field[2], kPathSize);
    addTrailingSeparator(file.path, kPathSize);
    copyBounded(file.folderToNotify, file.path, kPathSize);
  }
  // Without a name the source supplies it: C:\App\tool.exe becomes tool.exe.lnk, as only an lnk
  // extension stops the suffix.
  const char16_t* name = fields.field[4][0] != 0 ? fields.field[4] : fields.field[1];
  appendBounded(file.path, fileNamePart(name), kPathSize);
  if (!hasExtension(file.path, u"lnk")) appendBounded(file.path, u".lnk", kPathSize);
}

// Collects the properties in a shell link object; nothing reaches the disk before Save. Empty
// descriptions, arguments and working folders are left unset. Both interfaces are released
// separately, since QueryInterface adds a reference of its own.
void saveLink(const char16_t* target, const char16_t* arguments, const char16_t* description, const char16_t* icon,
              const char16_t* workingFolder, const char16_t* linkPath) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return;
  }
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    link->SetPath(wide(target));
    if (description[0] != 0) link->SetDescription(wide(description));
    link->SetIconLocation(wide(icon), 0);
    if (arguments[0] != 0) link->SetArguments(wide(arguments));
    if (workingFolder[0] != 0) link->SetWorkingDirectory(wide(workingFolder));
    file->Save(wide(linkPath), TRUE);
    file->Release();
  }
  link->Release();
}

}  // namespace

void makeShortcut(const ScriptFields& fields) {
  ShortcutSource source;
  splitShortcutSource(fields.field[1], exists, source);
  char16_t icon[kPathSize] = u"";
  if (fields.field[5][0] != 0) fullPathName(fields.field[5], icon, kPathSize);
  // Must follow the split, which tests names as written, and precede the working folder, which is
  // cut from this full path.
  fullPathName(source.target, source.target, kPathSize);

  ShortcutFile file;
  shortcutPath(fields, file);
  // Save does not create missing folders, so they have to exist by now.
  createParentDirs(file.path, true);
  char16_t workingFolder[kPathSize];
  copyBounded(workingFolder, source.target, kPathSize);
  removeFileName(workingFolder);
  saveLink(source.target, source.arguments, fields.field[3], icon, workingFolder, file.path);
  // Tells the shell that the subfolder's contents changed, so that open views show the new link.
  if (file.folderToNotify[0] != 0) SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHW, file.folderToNotify, nullptr);
}

}  // namespace vek
