// Treats the input as a module file with a translation block: loads it as
// the module loads its own file at start-up, then asks for translations as
// the dialogs do (string-table texts into buffers large and small, a
// dialog's texts and its size entry) and for the layout direction.
#include <cstddef>
#include <cstdint>

#include "fuzz_inputs.h"
#include "fuzz_support.h"
#include "ui/locale_table.h"

using namespace vek;

namespace {

// Texts whose entries the seeds carry, and one that none has.
constexpr const char16_t* kStrings[] = {u"Extract", u"Cancel", u"Destination folder", u"untranslated"};
constexpr size_t kBufferSizes[] = {1, 2, 8, 512};
constexpr char16_t kDialog[] = u"STARTDLG";

}  // namespace

void vek::fuzzLocaleInput(const uint8_t* data, size_t size) {
  loadLocaleTable(writeScratchFile(data, size));
  char16_t buffer[512];
  for (const char16_t* text : kStrings) {
    for (size_t bufferSize : kBufferSizes) translate(text, buffer, bufferSize, TranslateString, nullptr);
    translate(text, buffer, sizeof buffer / sizeof buffer[0], TranslateDialog, kDialog);
  }
  int x = 0;
  int y = 0;
  dialogSizeFactors(kDialog, &x, &y);
  localeIsRtl();
  unloadLocaleTable();
}
