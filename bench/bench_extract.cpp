/*
 * Measures the extraction engine on a whole archive. The headers are walked first to add up the
 * unpacked sizes, then the engine runs under the clock, both with a BenchInterface installed.
 * Trouble shows up in two places, errorState.code and the interface's message count, and either
 * one turns the result into exit code 1.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archive/extract_options.h"
#include "base/error_state.h"
#include "base/path_names.h"
#include "base/utf8.h"
#include "bench_commands.h"
#include "bench_interface.h"
#include "extract/extraction_run.h"
#include "unpacked_bytes.h"

namespace vek {

namespace {

int printExtractUsage() {
  std::fprintf(stderr, "usage: vek-bench extract ARCHIVE [--threads N]\n");
  return 1;
}

// Runs the engine in test mode over the whole archive; the seconds it took.
double timeTestRun(const char16_t* archive, uint32_t threads) {
  ExtractOptions options;
  options.commandLetter = u'T';
  options.noPrompts = 1;
  // Zero stands for no --threads argument and leaves the options' own default in place.
  if (threads != 0) options.threadCount = threads;
  options.masks.add(u"*");
  options.archives.add(archive);
  const auto start = std::chrono::steady_clock::now();
  try {
    ExtractionRun run(options);
    run.run();
  } catch (VEK_EXIT) {
    // Recorded in errorState, which the caller checks.
  }
  // The run object's scope has ended by now, so its construction and destruction are timed along
  // with the run.
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count();
}

}  // namespace

int benchExtract(int argc, char** argv) {
  uint32_t threads = 0;
  if (argc == 4 && std::strcmp(argv[2], "--threads") == 0) {
    threads = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
    if (threads == 0) return printExtractUsage();
  } else if (argc != 2) {
    return printExtractUsage();
  }
  char16_t archive[kPathSize];
  if (!utf8Decode(argv[1], archive, kPathSize)) {
    std::fprintf(stderr, "vek-bench: the name %s is not UTF-8\n", argv[1]);
    return 1;
  }

  BenchInterface ui;
  setUserInterface(&ui);
  errorState.code = ExitSuccess;
  const int64_t bytes = unpackedBytes(archive);
  // A total of 0 is refused like the -1 for an unreadable archive or unknown size, as no speed
  // could be computed from it.
  if (bytes <= 0 || ui.messageCount() != 0) {
    std::fprintf(stderr, "vek-bench: %s has no entries of known size to unpack\n", argv[1]);
    return 1;
  }
  const double seconds = timeTestRun(archive, threads);
  setUserInterface(nullptr);
  if (errorState.code != ExitSuccess || ui.messageCount() != 0) {
    std::fprintf(stderr, "vek-bench: the test of %s FAILED: exit code %u, %u messages\n", argv[1],
                 unsigned(errorState.code), unsigned(ui.messageCount()));
    return 1;
  }
  std::printf("unpacked-bytes %lld\n", static_cast<long long>(bytes));
  std::printf("extract-seconds %.6f\n", seconds);
  // For example, 500000000 bytes in 2 seconds print as 250.0.
  printSpeed("extract", seconds > 0 ? static_cast<double>(bytes) / seconds / 1e6 : 0);
  return 0;
}

}  // namespace vek
