#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// The subcommands of vek-bench. argv[0] is the subcommand's name and the
// rest are its own arguments (argv[1] the input file). Each prints one line
// "<name> <MB/s>" per measurement (MB = 10^6 bytes) and returns the process
// exit code: 0, or 1 after printing why to stderr.
int benchCrc32(int argc, char** argv);
int benchSha256(int argc, char** argv);
int benchBlake2sp(int argc, char** argv);
// AES-256-CBC decryption of the file's whole 16-byte blocks.
int benchAes256Cbc(int argc, char** argv);
// PBKDF2-HMAC-SHA-256 at 2^15 and 2^20 iterations; takes no file, and its
// speeds are in millions of iterations per second.
int benchPbkdf2(int argc, char** argv);
// The extraction engine in test mode over a whole archive: nothing written,
// every checksum verified, any message a failure. Speed over the unpacked
// bytes, which it also prints as "unpacked-bytes <count>", with the run's
// time as "extract-seconds <s>" (the walk that counts the bytes is outside).
int benchExtract(int argc, char** argv);
// The method-5.0 decoder alone on the archive's largest entry that starts
// its own stream, from packed bytes in memory to memory, checked against
// the entry's CRC32. Speed over the unpacked bytes.
int benchDecode(int argc, char** argv);

// Each measurement times this many runs and reports their median.
inline constexpr int kBenchRuns = 7;

// Reads the whole file at `path` into `bytes`. On failure, and for an empty
// file (no speed to measure), prints the reason to stderr and returns false.
bool readBenchFile(const char* path, std::vector<uint8_t>& bytes);

// Wall-clock seconds of one call of run(context).
double timeRun(void (*run)(void* context), void* context);

// The median of run times (0 for none).
double medianSeconds(std::vector<double> seconds);

// Lower-case hexadecimal digits of `length` bytes, as tools print keys.
std::string hexOf(const uint8_t* bytes, size_t length);

// The speed in MB/s over `bytes` bytes at the median of the run times.
// Contenders compared with each other are best timed in rounds, one run of
// each per round, so that a busy machine slows them alike.
double medianSpeed(size_t bytes, std::vector<double> seconds);

// Runs run(context) `runs` times and returns the median speed over `bytes`
// bytes in MB/s.
double medianSpeed(size_t bytes, int runs, void (*run)(void* context), void* context);

// Convenience for lambdas: timeRun([&] { ... }).
template <typename Run>
double timeRun(Run run) {
  return timeRun([](void* context) { (*static_cast<Run*>(context))(); }, &run);
}

// Convenience for lambdas: medianSpeed(bytes, runs, [&] { ... }).
template <typename Run>
double medianSpeed(size_t bytes, int runs, Run run) {
  return medianSpeed(
      bytes, runs, [](void* context) { (*static_cast<Run*>(context))(); }, &run);
}


// Prints "<name> <MB/s>".
void printSpeed(const char* name, double megabytesPerSecond);
// Prints "<name>/<peer> <ratio>", the speed of ours over the peer's.
void printRatio(const char* name, const char* peer, double ours, double theirs);

// Keeps a computed value alive so that the compiler cannot drop the work
// behind it.
void keepResult(uint64_t value);

}  // namespace vek
