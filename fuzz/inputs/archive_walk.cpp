#include "archive_walk.h"

#include <new>

#include "archive/archive_reader.h"
#include "archive/extract_options.h"
#include "base/error_state.h"
#include "base/grow_array.h"
#include "extract/extraction_run.h"
#include "fuzz_support.h"

namespace vek {

namespace {

void walkHeaders(ArchiveReader& reader) {
  GrowArray<char16_t> comment;
  reader.readComment(comment);
  // No cap on the walk: each header must end past its start, so a file of
  // N bytes has fewer than N headers, and a hang is a finding.
  while (reader.nextHeader() != 0) {
    if (reader.headerKind == HeaderService) {
      GrowArray<uint8_t> memory;
      reader.readServiceData(&memory, nullptr);
    }
    reader.skipToNextHeader();
  }
}

void fillTestOptions(ExtractOptions& options, const char16_t* archive, const char16_t* password) {
  if (password != nullptr) {
    options.runPassword.setText(password);
    options.passwordSet = 1;
  }
  options.commandLetter = u'T';
  options.testMode = 1;
  options.noPrompts = 1;
  options.threadCount = 1;
  options.masks.add(u"*");
  options.archives.add(archive);
}

}  // namespace

void walkArchiveInput(const uint8_t* data, size_t size, ExtractOptions* options) {
  const char16_t* name = writeScratchFile(data, size);
  errorState.code = ExitSuccess;
  try {
    ArchiveReader reader(options);
    if (reader.openByName(name)) walkHeaders(reader);
  } catch (VEK_EXIT) {
    // A raised error: the module's normal way out of a damaged archive.
  } catch (const std::bad_alloc&) {
    // Refused memory: sizes from the archive that cannot be had.
  }
  errorState.code = ExitSuccess;
}

void testArchiveEntries(const uint8_t* data, size_t size, const char16_t* password) {
  const char16_t* name = writeScratchFile(data, size);
  errorState.code = ExitSuccess;
  try {
    ExtractOptions options;
    fillTestOptions(options, name, password);
    ExtractionRun run(options);
    run.run();
  } catch (VEK_EXIT) {
  } catch (const std::bad_alloc&) {
  }
  errorState.code = ExitSuccess;
}

}  // namespace vek
