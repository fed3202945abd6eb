// vek-bench SUBCOMMAND ARGUMENTS...: measures one primitive on a file.
#include <cstdio>
#include <cstring>
#include <new>

#include "bench_commands.h"

using namespace vek;

namespace {

struct Subcommand {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* arguments;
};

// main looks names up here and printUsage lists the same rows, so a new subcommand needs only its
// row.
const Subcommand kSubcommands[] = {
    {"crc32", benchCrc32, "FILE"},
    {"sha256", benchSha256, "FILE"},
    {"blake2sp", benchBlake2sp, "FILE [--threads N]"},
    {"aes256cbc", benchAes256Cbc, "FILE"},
    {"pbkdf2", benchPbkdf2, "[--log2 N]"},
    {"extract", benchExtract, "ARCHIVE [--threads N]"},
    {"decode", benchDecode, "ARCHIVE [--threads N]"},
};

int printUsage() {
  std::fprintf(stderr, "usage:\n");
  for (const Subcommand& s : kSubcommands) std::fprintf(stderr, "  vek-bench %s %s\n", s.name, s.arguments);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return printUsage();
  for (const Subcommand& s : kSubcommands) {
    if (std::strcmp(argv[1], s.name) != 0) continue;
    try {
      // Dropping the program name makes argv[0] the subcommand: for "vek-bench decode a --threads
      // 2", argc 5 becomes 4 and argv[1] is the archive.
      return s.run(argc - 1, argv + 1);
    } catch (const std::bad_alloc&) {
      // Some commands load whole files into memory, so running out is reported as an ordinary
      // failure.
      std::fprintf(stderr, "vek-bench: out of memory\n");
      return 1;
    }
  }
  std::fprintf(stderr, "vek-bench: unknown subcommand '%s'\n", argv[1]);
  return printUsage();
}
