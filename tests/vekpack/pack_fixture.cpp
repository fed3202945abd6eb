/*
 * Creates archives in-process through the same command line parser and createArchive call for
 * expected successes and expected failures, and offers small helpers for looking at the result. A
 * PackError becomes a test failure in one case and the returned message in the other.
 */
#include "pack_fixture.h"

#include "command_line.h"
#include "environment.h"
#include "pack_error.h"
#include "pack_run.h"

namespace vek {

// Done here because TearDown also runs when a fatal assertion has ended the test body early.
void PackTest::TearDown() { setEnvironment("SOURCE_DATE_EPOCH", nullptr); }

std::string PackTest::pack(const std::string& archive, const std::vector<std::string>& arguments) {
  // Stored unless the arguments ask for a method: the independent checker
  // verifies stored data byte by byte.
  std::vector<std::string> line = {"create", "-q", "-m0", scratch.text(archive)};
  line.insert(line.end(), arguments.begin(), arguments.end());
  try {
    pack::createArchive(pack::parseCommandLine(line).options);
  } catch (const pack::PackError& error) {
    // This failure is not fatal: the caller goes on with an empty string as the archive.
    ADD_FAILURE() << "vekpack failed: " << error.what();
    return "";
  }
  return readFile(scratch.path(archive));
}

std::string PackTest::packFailure(const std::vector<std::string>& arguments) {
  std::vector<std::string> line = {"create", "-q", "-m0"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  try {
    pack::createArchive(pack::parseCommandLine(line).options);
  } catch (const pack::PackError& error) {
    return error.what();
  }
  ADD_FAILURE() << "vekpack succeeded";
  return "";
}

const CheckedEntry* findEntry(const CheckedArchive& archive, const std::string& name) {
  for (const CheckedEntry& entry : archive.entries) {
    // Service headers can carry names too, so the type is compared as well. The first match wins.
    if (entry.type == 2 && entry.name == name) return &entry;
  }
  return nullptr;
}

std::vector<std::string> entryNames(const CheckedArchive& archive) {
  std::vector<std::string> names;
  for (const CheckedEntry& entry : archive.entries) names.push_back(entry.name);
  return names;
}

uint64_t windowsTicks(int64_t seconds, uint32_t nanoseconds) {
  // Windows counts 100 ns ticks from 1601, which is 11644473600 seconds before 1970. One second
  // and 250 ns give 116444736010000002, the odd 50 ns being dropped.
  return static_cast<uint64_t>(seconds + 11644473600) * 10000000u + nanoseconds / 100;
}

}  // namespace vek
