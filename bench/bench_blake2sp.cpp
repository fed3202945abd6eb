#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_commands.h"
#include "crypt/data_hash.h"

namespace vek {

namespace {

int printBlake2spUsage() {
  std::fprintf(stderr, "usage: vek-bench blake2sp FILE [--threads N]  (N from 1 to %u)\n",
               unsigned(DataHash::kMaxThreads));
  return 1;
}

}  // namespace

int benchBlake2sp(int argc, char** argv) {
  uint32_t threads = 1;
  if (argc == 4 && std::strcmp(argv[2], "--threads") == 0) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(argv[3], &end, 10);
    if (*argv[3] == 0 || *end != 0 || value < 1 || value > DataHash::kMaxThreads) {
      return printBlake2spUsage();
    }
    threads = static_cast<uint32_t>(value);
  } else if (argc != 2) {
    return printBlake2spUsage();
  }
  std::vector<uint8_t> bytes;
  if (!readBenchFile(argv[1], bytes)) return 1;

  // One object for every run, as a stream keeps its hash from entry to
  // entry: the pool is acquired, and its threads started, only once.
  DataHash hash;
  HashValue value;
  const double speed = medianSpeed(bytes.size(), kBenchRuns, [&] {
    hash.init(HashBlake2sp, threads);
    hash.update(bytes.data(), bytes.size());
    value = hash.result();
  });
  keepResult(value.digest[0]);
  printSpeed("blake2sp", speed);
  return 0;
}

}  // namespace vek
