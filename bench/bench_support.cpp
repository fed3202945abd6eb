/*
 * Holds helpers the benchmarks share: loading the input, timing a call, turning run times into a
 * median speed, and printing the result. The timing forms build on each other: medianSpeed with a
 * callback gathers times through timeRun and hands them to the other medianSpeed, which divides
 * the bytes by medianSeconds.
 */
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "bench_commands.h"

namespace vek {

bool readBenchFile(const char* path, std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "vek-bench: cannot open %s: %s\n", path, std::strerror(errno));
    return false;
  }
  // Chunks rather than a size query, which is 32-bit on some platforms.
  constexpr size_t kChunk = size_t(1) << 20;
  bytes.clear();
  size_t got;
  // A short read ends the loop: 2.5 MiB takes reads of 1, 1 and 0.5 MiB, while exactly 1 MiB needs
  // a second read that gets 0 bytes.
  do {
    const size_t before = bytes.size();
    bytes.resize(before + kChunk);
    got = std::fread(bytes.data() + before, 1, kChunk, file);
    bytes.resize(before + got);
  } while (got == kChunk);
  // A short read can mean the end or an error, and the flag must be read before fclose.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    std::fprintf(stderr, "vek-bench: cannot read %s\n", path);
    return false;
  }
  if (bytes.empty()) {
    std::fprintf(stderr, "vek-bench: %s is empty\n", path);
    return false;
  }
  return true;
}

double timeRun(void (*run)(void* context), void* context) {
  const auto start = std::chrono::steady_clock::now();
  run(context);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count();
}

double medianSpeed(size_t bytes, int runs, void (*run)(void* context), void* context) {
  std::vector<double> seconds;
  for (int i = 0; i < runs; i++) seconds.push_back(timeRun(run, context));
  return medianSpeed(bytes, std::move(seconds));
}

double medianSeconds(std::vector<double> seconds) {
  if (seconds.empty()) return 0;
  std::sort(seconds.begin(), seconds.end());
  // With 7 times this is the fourth smallest; an even count takes the upper of the two middle
  // ones.
  return seconds[seconds.size() / 2];
}

std::string hexOf(const uint8_t* bytes, size_t length) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < length; i++) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

double medianSpeed(size_t bytes, std::vector<double> seconds) {
  const double median = medianSeconds(std::move(seconds));
  // 50,000,000 bytes at a median of 0.25 s give 200 MB/s.
  return median > 0 ? static_cast<double>(bytes) / median / 1e6 : 0;
}

void printSpeed(const char* name, double megabytesPerSecond) {
  std::printf("%s %.1f\n", name, megabytesPerSecond);
  std::fflush(stdout);
}

void printRatio(const char* name, const char* peer, double ours, double theirs) {
  if (theirs > 0) std::printf("%s/%s %.2f\n", name, peer, ours / theirs);
  std::fflush(stdout);
}

namespace {
volatile uint64_t keptResult;
}

void keepResult(uint64_t value) {
  // Volatile accesses must be carried out, so value has to be computed.
  keptResult = keptResult ^ value;
}

}  // namespace vek
