/*
 * Ties the name of each fuzz target to the function that runs one input, and finds a row by a
 * linear scan that ends at the null name.
 */
#include <cstring>

#include "fuzz_inputs.h"

namespace vek {

const FuzzEntry kFuzzEntries[] = {
    {"fuzz_archive", fuzzArchiveInput},
    {"fuzz_encrypted", fuzzEncryptedInput},
    {"fuzz_header50", fuzzHeader50Input},
    {"fuzz_header15", fuzzHeader15Input},
    {"fuzz_decode50", fuzzDecode50Input},
    {"fuzz_decode50_mt", fuzzDecode50MtInput},
    {"fuzz_decode29", fuzzDecode29Input},
    {"fuzz_ppmd", fuzzPpmdInput},
    {"fuzz_filters", fuzzFiltersInput},
    {"fuzz_unicode_name", fuzzUnicodeNameInput},
    {"fuzz_script", fuzzScriptInput},
    {"fuzz_locale", fuzzLocaleInput},
    {"fuzz_html_text", fuzzHtmlTextInput},
    {nullptr, nullptr},
};

// The match is exact and case-sensitive; `target` must not be null, because strcmp reads it.
const FuzzEntry* findFuzzEntry(const char* target) {
  for (const FuzzEntry* entry = kFuzzEntries; entry->target != nullptr; entry++) {
    if (std::strcmp(entry->target, target) == 0) return entry;
  }
  return nullptr;
}

}  // namespace vek
