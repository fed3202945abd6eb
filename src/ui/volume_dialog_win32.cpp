// The next-volume question: "ASKNEXTVOL" with a file-open dialog to browse.
#include <windows.h>
#include <cderr.h>
#include <commdlg.h>

#include "base/path_names.h"
#include "base/text_by_id.h"
#include "base/wide_text.h"
#include "ui/dialog_layout_win32.h"
#include "ui/prompts_win32.h"

namespace vek {

namespace {

constexpr int kNameId = 101;
constexpr int kBrowseId = 102;
constexpr uint32_t kBrowseTitleTextId = 142;
constexpr uint32_t kAllFilesTextId = 162;
constexpr size_t kFilterSize = 1024;

// `name` is the caller's buffer: shown at the start, and overwritten only on OK.
struct VolumeContext {
  char16_t* name;
  size_t size;
};

wchar_t* wide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }

// "<name>\0<name>\0<all files>\0*\0\0": the volume's own name first.
void makeFilter(const char16_t* name, char16_t* filter) {
  // The filter is a list of pairs, a label and its pattern, so the volume's name appears twice,
  // once as each.
  const char16_t* parts[] = {fileNamePart(name), fileNamePart(name), textById(kAllFilesTextId), u"*"};
  size_t at = 0;
  for (const char16_t* part : parts) {
    const size_t length = wideLength(part);
    // Leaves room for the part, its terminator and the zero that ends the list.
    if (at + length + 2 >= kFilterSize) break;
    // The `<=` copies the terminator as well, which separates the parts: a name of 5 characters
    // moves `at` from 0 to 6.
    for (size_t i = 0; i <= length; ++i) filter[at + i] = part[i];
    at += length + 1;
  }
  // This second zero in a row marks the end of the list.
  filter[at] = 0;
}

// Lets the user pick the volume; a chosen file replaces the edited name.
void browse(HWND dialog, const char16_t* name) {
  char16_t file[kPathSize];
  copyBounded(file, name, kPathSize);
  char16_t filter[kFilterSize];
  makeFilter(name, filter);
  OPENFILENAMEW open = {};
  open.lStructSize = sizeof open;
  open.hwndOwner = dialog;
  open.lpstrFilter = wide(filter);
  open.lpstrFile = wide(file);
  open.nMaxFile = kPathSize;
  open.lpstrTitle = reinterpret_cast<const wchar_t*>(textById(kBrowseTitleTextId));
  // The folder must exist, but no flag here demands that the file does.
  open.Flags = OFN_NOTESTFILECREATE | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  bool chosen = GetOpenFileNameW(&open);
  // The dialog refuses to open with a name it finds invalid, so it is tried once more with an
  // empty one. A plain cancel reports no such error and is not repeated.
  if (!chosen && CommDlgExtendedError() == FNERR_INVALIDFILENAME) {
    file[0] = 0;
    chosen = GetOpenFileNameW(&open);
  }
  if (chosen) SetDlgItemTextW(dialog, kNameId, wide(file));
}

INT_PTR CALLBACK volumeProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  localizeDialog(dialog, message, u"ASKNEXTVOL");
  auto* context = dialogContext<VolumeContext>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    SetDlgItemTextW(dialog, kNameId, wide(context->name));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      GetDlgItemTextW(dialog, kNameId, wide(context->name), static_cast<int>(context->size));
      EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return TRUE;
    case kBrowseId:
      // Browsing starts from the name the dialog was opened with, not from text edited since, and
      // changes only the edit control until OK is pressed.
      browse(dialog, context->name);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

bool askNextVolumeDialog(PromptState& state, char16_t* name, size_t size) {
  VolumeContext context = {name, size};
  // Cancel and a dialog that could not be opened both give something other than IDOK, hence false.
  return runDialog(u"ASKNEXTVOL", static_cast<HWND>(state.promptOwner), volumeProcedure, &context) == IDOK;
}

}  // namespace vek
