// Treats the input as an archive encrypted with the password "fuzz": walks
// its headers as the archive fuzzer does, then tests every entry as an
// extraction run would, so that header decryption, entry keys, check
// values and MAC checksums all meet damaged input.
#include <cstddef>
#include <cstdint>

#include "archive/extract_options.h"
#include "archive_walk.h"
#include "fuzz_inputs.h"

using namespace vek;

namespace {

constexpr char16_t kPassword[] = u"fuzz";

}  // namespace

void vek::fuzzEncryptedInput(const uint8_t* data, size_t size) {
  ExtractOptions options;
  options.runPassword.setText(kPassword);
  options.passwordSet = 1;
  walkArchiveInput(data, size, &options);
  testArchiveEntries(data, size, kPassword);
}
