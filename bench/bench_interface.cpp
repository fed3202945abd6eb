/*
 * Stands in for the user during a benchmark. Texts and questions go to stderr as UTF-8, questions
 * are declined, and each one raises the counter that benchExtract checks, so a run that complained
 * is not reported as a measurement.
 */
#include "bench_interface.h"

#include <cstdio>

#include "base/utf8.h"

namespace vek {

namespace {

void printWide(const char16_t* text) {
  char line[4096];
  utf8Encode(text, line, sizeof line);
  std::fprintf(stderr, "vek-bench: %s\n", line);
}

}  // namespace

void BenchInterface::outputMessage(const char16_t* text) {
  printWide(text);
  ++messageCount_;
}

// Only counts, since no text is handed over to show.
void BenchInterface::countMessage() { ++messageCount_; }

bool BenchInterface::askRetry(const char16_t* caption, const char16_t* text) {
  printWide(caption);
  printWide(text);
  ++messageCount_;
  return false;
}

bool BenchInterface::askPassword(PasswordKind, const char16_t* name, ProtectedPassword&) {
  std::fprintf(stderr, "vek-bench: a password is asked for; benchmarks take unencrypted archives\n");
  printWide(name);
  ++messageCount_;
  return false;
}

OverwriteAnswer BenchInterface::askReplace(char16_t* name, size_t, uint64_t, TimeStamp) {
  // A test run writes nothing, so this is a fault of the run itself.
  std::fprintf(stderr, "vek-bench: asked to replace a file in a test run\n");
  printWide(name);
  ++messageCount_;
  return AnswerCancel;
}

}  // namespace vek
