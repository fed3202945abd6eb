// Treats the input as an archive encrypted with the password "fuzz": walks
// its headers as the archive fuzzer does, then tests every entry as an
// extraction run would, so that header decryption, entry keys, check
// values and MAC checksums all meet damaged input.
#include <cstddef>
#include <cstdint>
#include <new>

#include "archive/extract_options.h"
#include "archive_walk.h"
#include "base/error_state.h"
#include "extract/extraction_run.h"
#include "fuzz_support.h"

using namespace vek;

namespace {

constexpr char16_t kPassword[] = u"fuzz";

void fillOptions(ExtractOptions& options, const char16_t* archive) {
  options.runPassword.setText(kPassword);
  options.passwordSet = 1;
  options.commandLetter = u'T';
  options.testMode = 1;
  options.noPrompts = 1;
  options.threadCount = 1;
  options.masks.add(u"*");
  options.archives.add(archive);
}

void testEntries(const uint8_t* data, size_t size) {
  const char16_t* name = writeScratchFile(data, size);
  errorState.code = ExitSuccess;
  try {
    ExtractOptions options;
    fillOptions(options, name);
    ExtractionRun run(options);
    run.run();
  } catch (VEK_EXIT) {
  } catch (const std::bad_alloc&) {
  }
  errorState.code = ExitSuccess;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  installSilentInterface();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ExtractOptions options;
  options.runPassword.setText(kPassword);
  options.passwordSet = 1;
  walkArchiveInput(data, size, &options);
  testEntries(data, size);
  return 0;
}
