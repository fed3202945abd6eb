// The overwrite question: "REPLACEFILEDLG" with both files' icons, sizes and
// times, and "RENAMEDLG" for a new name.
#include <windows.h>
#include <shellapi.h>

#include "base/archived_name.h"
#include "base/format_text.h"
#include "base/path_names.h"
#include "base/text_by_id.h"
#include "base/wide_text.h"
#include "ui/dialog_layout_win32.h"
#include "ui/prompts_win32.h"

namespace vek {

namespace {

// Ids of the words put after a size and before a time, fetched with `textById`.
constexpr uint32_t kBytesTextId = 152;
constexpr uint32_t kModifiedTextId = 153;
constexpr size_t kNumberSize = 50;
constexpr size_t kDetailSize = 256;

enum ReplaceControl : int {
  kNameId = 101,
  kExistingIconId = 102,
  kArchivedIconId = 103,
  kExistingSizeId = 104,
  kArchivedSizeId = 105,
  kExistingTimeId = 106,
  kArchivedTimeId = 107,
  kYesId = 108,
};

// Built on the stack of `runOverwriteDialogs`, which outlives each modal dialog that points to it.
struct ReplaceContext {
  const char16_t* name;
  uint64_t archivedSize;
  TimeStamp archivedTime;
};

// `name` is the caller's own buffer of `size` characters, which `renameProcedure` overwrites on
// OK.
struct RenameContext {
  char16_t* name;
  size_t size;
};

// Windows uses 16-bit units for both character types, so the pointer can be reread without
// converting the text.
wchar_t* wide(char16_t* text) { return reinterpret_cast<wchar_t*>(text); }

// Looks the separator up once, on the first call. If the lookup fails, the preset comma stays.
// Only the first character of a longer separator is used.
wchar_t thousandsSeparator() {
  static const wchar_t separator = [] {
    wchar_t text[8] = L",";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, text, 8);
    return text[0];
  }();
  return separator;
}

// The decimal digits of `value` grouped by threes with the user's separator.
void formatNumber(uint64_t value, char16_t* out, size_t size) {
  char16_t digits[32];
  formatText(digits, 32, u"%llu", static_cast<unsigned long long>(value));
  wchar_t separator[2] = {thousandsSeparator(), 0};
  // No decimals, no leading zero and groups of three: with a comma as separator, 1234567 becomes
  // "1,234,567".
  NUMBERFMTW format = {0, 0, 3, const_cast<wchar_t*>(L"."), separator, 0};
  // A result of 0 means that the formatting failed, and the plain digits are shown instead.
  if (GetNumberFormatW(LOCALE_USER_DEFAULT, 0, wide(digits), &format, wide(out), static_cast<int>(size)) == 0) {
    copyBounded(out, digits, size);
  }
}

void showSize(HWND dialog, int id, uint64_t size) {
  char16_t number[kNumberSize];
  formatNumber(size, number, kNumberSize);
  char16_t text[kDetailSize];
  formatText(text, kDetailSize, u"%s %s", number, textById(kBytesTextId));
  SetDlgItemTextW(dialog, id, wide(text));
}

// "修改时间 <short date> <time without seconds>", in local time.
void showTime(HWND dialog, int id, const FILETIME& time) {
  FILETIME local;
  SYSTEMTIME parts;
  // A time that cannot be converted leaves the control's text as it was.
  if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &parts)) return;
  wchar_t date[64] = L"";
  wchar_t clock[64] = L"";
  GetDateFormatW(LOCALE_USER_DEFAULT, 0, &parts, nullptr, date, 64);
  GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &parts, nullptr, clock, 64);
  char16_t text[kDetailSize];
  formatText(text, kDetailSize, u"%s %s %s", textById(kModifiedTextId), reinterpret_cast<char16_t*>(date),
             reinterpret_cast<char16_t*>(clock));
  SetDlgItemTextW(dialog, id, wide(text));
}

// Splits the 64-bit value into its low and high halves: 0x0000000200000005 gives low 5 and high 2.
FILETIME toFileTime(TimeStamp time) {
  return {static_cast<DWORD>(time.value()), static_cast<DWORD>(time.value() >> 32)};
}

void initReplaceDialog(HWND dialog, const ReplaceContext& context) {
  SetFocus(GetDlgItem(dialog, kYesId));
  char16_t name[kPathSize];
  // The name control and the file lookups below use this copy, so the caller's name keeps its
  // slashes.
  slashesToBackslashes(context.name, name, kPathSize);
  SetDlgItemTextW(dialog, kNameId, wide(name));

  // Zeroed first, so that a failed lookup leaves a null icon handle rather than a random one.
  SHFILEINFOW info = {};
  SHGetFileInfoW(wide(name), 0, &info, sizeof info, SHGFI_ICON);
  SendDlgItemMessageW(dialog, kExistingIconId, STM_SETICON, reinterpret_cast<WPARAM>(info.hIcon), 0);

  WIN32_FIND_DATAW existing;
  HANDLE find = FindFirstFileW(wide(name), &existing);
  if (find == INVALID_HANDLE_VALUE) return;  // gone meanwhile: the name and icon only
  FindClose(find);
  const bool isFolder = (existing.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  showTime(dialog, kExistingTimeId, existing.ftLastWriteTime);
  // The high half is a 32-bit value and must be widened before the shift: high 1 and low 0 give
  // 4294967296.
  if (!isFolder) showSize(dialog, kExistingSizeId, (uint64_t{existing.nFileSizeHigh} << 32) | existing.nFileSizeLow);
  // The archived file borrows the icon of the one on disk. Both controls then hold the same
  // handle, which must be destroyed just once.
  SendDlgItemMessageW(dialog, kArchivedIconId, STM_SETICON, reinterpret_cast<WPARAM>(info.hIcon), 0);
  // An absent time is left out rather than shown as the year 1601.
  if (context.archivedTime.isSet()) showTime(dialog, kArchivedTimeId, toFileTime(context.archivedTime));
  // When a folder is in the way, an archived size of 0 is left out; for a file even 0 is shown.
  if (!isFolder || context.archivedSize != 0) showSize(dialog, kArchivedSizeId, context.archivedSize);
}

// Returns false and leaves `answer` unwritten for a control that is not in the table. IDCANCEL,
// which the Esc key sends, counts as the Cancel button.
bool answerOfButton(int id, OverwriteAnswer* answer) {
  static constexpr struct {
    int id;
    OverwriteAnswer answer;
  } kButtons[] = {{108, AnswerYes},    {109, AnswerNo},     {111, AnswerYesToAll}, {112, AnswerNoToAll},
                  {110, AnswerRename}, {113, AnswerCancel}, {IDCANCEL, AnswerCancel}};
  for (const auto& button : kButtons) {
    if (button.id == id) {
      *answer = button.answer;
      return true;
    }
  }
  return false;
}

INT_PTR CALLBACK replaceProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  localizeDialog(dialog, message, u"REPLACEFILEDLG");
  // Messages that arrive before WM_INITDIALOG get a null context, so it may be dereferenced only
  // from that message on.
  auto* context = dialogContext<ReplaceContext>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    initReplaceDialog(dialog, *context);
    return FALSE;  // the focus is set
  }
  OverwriteAnswer answer;
  if (message == WM_COMMAND && answerOfButton(LOWORD(wParam), &answer)) {
    // The icon is read back from the control while the dialog still exists; destroying it here
    // covers the archived icon's control too.
    auto icon = reinterpret_cast<HICON>(SendDlgItemMessageW(dialog, kExistingIconId, STM_GETICON, 0, 0));
    if (icon != nullptr) DestroyIcon(icon);
    EndDialog(dialog, answer);
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK renameProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  localizeDialog(dialog, message, u"RENAMEDLG");
  auto* context = dialogContext<RenameContext>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    // Both controls start with the current name, but only 102 is read back on OK.
    SetDlgItemTextW(dialog, 101, wide(context->name));
    SetDlgItemTextW(dialog, 102, wide(context->name));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (LOWORD(wParam) == IDOK) {
    char16_t typed[kPathSize];
    GetDlgItemTextW(dialog, 102, wide(typed), static_cast<int>(kPathSize));
    copyBounded(context->name, typed, context->size);
    EndDialog(dialog, 1);
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// `overwriteAll` is tested first and so wins if both settings are on. An answer for all files is
// just returned; storing it in `state` is not done here.
OverwriteAnswer runOverwriteDialogs(PromptState& state, char16_t* name, size_t size, uint64_t archivedSize,
                                    TimeStamp archivedTime) {
  if (state.overwriteAll) return AnswerYes;
  if (state.skipExisting) return AnswerNo;
  ReplaceContext replace = {name, archivedSize, archivedTime};
  RenameContext rename = {name, size};
  for (;;) {
    const INT_PTR answer =
        runDialog(u"REPLACEFILEDLG", static_cast<HWND>(state.promptOwner), replaceProcedure, &replace);
    // A negative result means that the dialog could not be opened, and is taken as Cancel.
    if (answer != AnswerRename) return answer < 0 ? AnswerCancel : static_cast<OverwriteAnswer>(answer);
    // Without an OK the name is still unchanged, so the loop asks the first question again for the
    // same file.
    if (runDialog(u"RENAMEDLG", static_cast<HWND>(state.mainWindow), renameProcedure, &rename) == 1) {
      return AnswerRename;
    }
  }
}

}  // namespace vek
