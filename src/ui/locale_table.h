#pragma once
#include <cstddef>

namespace vek {

// The translation block of the module file: texts keyed by a CRC-32 of the
// untranslated text and its context, so that a translator needs no ids.
// Loaded once at start-up and kept until the process ends; without a block
// every text stays as the resources give it.

// What a text is translated as: a string-table text, or a dialog's title,
// control text or size entry (in the context of the dialog's resource name).
enum TranslationKind : char16_t {
  TranslateString = u's',
  TranslateDialog = u'$',
};

// Searches `fileName` (relative to the module's folder when it has no
// folder part) for the block, loads it and decides the layout direction.
// Installs the table as the translator of textById. Failures leave the
// table empty and are not reported. A table loaded before is dropped first.
void loadLocaleTable(const char16_t* fileName);

// Writes the translation of `text` into `buffer` (cut to size - 1 characters,
// always terminated), or the text itself when there is no entry for it.
// `text` may be `buffer`. `context` is the dialog's resource name for
// TranslateDialog and ignored for TranslateString.
void translate(const char16_t* text, char16_t* buffer, size_t size, TranslationKind kind,
               const char16_t* context);

// The width and height percentages of the dialog `dialogName` from its size
// entry ("120*100"); 100 and 100 when it has none or the entry lacks the `*`.
void dialogSizeFactors(const char16_t* dialogName, int* x, int* y);

// True when the block (or a dialog resource named "RTL") asks for the
// right-to-left layout.
bool localeIsRtl();

// Drops the loaded table (tests load several in one process).
void unloadLocaleTable();

}  // namespace vek
