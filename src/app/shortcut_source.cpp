/*
 * Splits a shortcut's source by one of three routes: at its quotes, as one existing name, or by
 * trial cuts. Both results are emptied first, so a route that finds no arguments leaves them
 * empty.
 */
#include "app/shortcut_source.h"

#include "base/wide_text.h"

namespace vek {

namespace {

void splitQuoted(const char16_t* source, ShortcutSource& split) {
  const char16_t* start = source + 1;
  const char16_t* closing = start;
  while (*closing != 0 && *closing != u'"') ++closing;
  size_t length = static_cast<size_t>(closing - start);
  if (length >= kPathSize) length = kPathSize - 1;
  copyBounded(split.target, start, length + 1);
  // The blank after the quote is kept: "a b" /s in the source gives the arguments " /s". Without a
  // closing quote the rest is all target.
  if (*closing == u'"') copyBounded(split.arguments, closing + 1, kPathSize);
}

// Tries every blank and "/" in turn; the last cut whose left part exists wins.
void splitAtExistingName(const char16_t* source, bool (*nameExists)(const char16_t*), ShortcutSource& split) {
  char16_t prefix[kPathSize];
  size_t cut = 0;
  const char16_t* arguments = nullptr;
  for (size_t i = 0; source[i] != 0 && i < kPathSize - 1; ++i) {
    if (source[i] != u' ' && source[i] != u'/') continue;
    copyBounded(prefix, source, i + 1);
    if (!nameExists(prefix)) continue;
    // For "a b.exe x" where only "a b.exe" exists, the blank at 1 fails and the one at 7 succeeds:
    // cut is 7 and the arguments start at 8.
    cut = i;
    arguments = source + i;
    while (*arguments == u' ') ++arguments;
  }
  if (arguments == nullptr) {
    copyBounded(split.target, source, kPathSize);
    return;
  }
  copyBounded(split.target, source, cut + 1);
  copyBounded(split.arguments, arguments, kPathSize);
}

}  // namespace

void splitShortcutSource(const char16_t* source, bool (*nameExists)(const char16_t*), ShortcutSource& split) {
  split.target[0] = 0;
  split.arguments[0] = 0;
  if (*source == u'"') {
    splitQuoted(source, split);
  } else if (nameExists(source)) {
    copyBounded(split.target, source, kPathSize);
  } else {
    splitAtExistingName(source, nameExists, split);
  }
}

}  // namespace vek
