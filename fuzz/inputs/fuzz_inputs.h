#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// The entry of each fuzz target: one input, taken whole. Damaged input ends
// quietly (a raised error, refused memory); a fault shows as a crash, an
// abort or a sanitizer report. The fuzz targets and the regression replay
// of the unit tests call the same functions.
void fuzzArchiveInput(const uint8_t* data, size_t size);
void fuzzEncryptedInput(const uint8_t* data, size_t size);
void fuzzHeader50Input(const uint8_t* data, size_t size);
void fuzzHeader15Input(const uint8_t* data, size_t size);
void fuzzDecode50Input(const uint8_t* data, size_t size);
void fuzzDecode50MtInput(const uint8_t* data, size_t size);
void fuzzDecode29Input(const uint8_t* data, size_t size);
void fuzzPpmdInput(const uint8_t* data, size_t size);
void fuzzFiltersInput(const uint8_t* data, size_t size);
void fuzzUnicodeNameInput(const uint8_t* data, size_t size);
void fuzzScriptInput(const uint8_t* data, size_t size);
void fuzzLocaleInput(const uint8_t* data, size_t size);
void fuzzHtmlTextInput(const uint8_t* data, size_t size);

struct FuzzEntry {
  const char* target;  // the fuzz binary's name, and its folder of regressions
  void (*run)(const uint8_t* data, size_t size);
};

// Every target, null-terminated.
extern const FuzzEntry kFuzzEntries[];

// The entry of `target`, or null.
const FuzzEntry* findFuzzEntry(const char* target);

}  // namespace vek
