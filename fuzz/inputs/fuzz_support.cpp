/*
 * Gives the fuzz targets a user interface that never waits for an answer, a scratch file for
 * readers that take a file name, and a conversion of raw bytes to UTF-16. The first write makes a
 * new folder and registers its removal at exit; later writes reuse the same path and replace the
 * content.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/user_interface.h"

namespace vek {

namespace {

// Shows nothing and answers every question with the cautious choice. It
// follows UserInterface: a new operation there needs its silent form here.
class SilentInterface : public UserInterface {
 public:
  void outputMessage(const char16_t*) override {}
  void countMessage() override {}
  bool askRetry(const char16_t*, const char16_t*) override { return false; }
  void pumpMessages() override {}
  bool isCancelled() override { return false; }
  void showProgress(uint64_t, uint64_t, uint64_t, uint64_t) override {}
  bool askPassword(PasswordKind, const char16_t*, ProtectedPassword&) override { return false; }
  void announceArchive(const char16_t*, bool) override {}
  bool announceEntry(const char16_t*, bool, bool, bool) override { return true; }
  OverwriteAnswer askReplace(char16_t*, size_t, uint64_t, TimeStamp) override { return AnswerNo; }
  bool askNextVolume(char16_t*, size_t) override { return false; }
  bool askLicense() override { return false; }
};

// All three stay empty until makeScratch has run, and an empty scratchPath is the test for that.
std::string scratchFolder;
std::string scratchPath;
std::u16string scratchName;

// The file goes first, since rmdir removes only an empty folder.
void removeScratch() {
  if (scratchPath.empty()) return;
  unlink(scratchPath.c_str());
  rmdir(scratchFolder.c_str());
}

void makeScratch() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/vek-fuzz-XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs the string's writable buffer, and `folder`
  // holds the real name only afterwards.
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  scratchFolder = folder;
  scratchPath = folder + "/input.bin";
  // The path is ASCII apart from what TMPDIR holds; keep it ASCII-only so
  // that a plain widening is exact.
  for (char c : scratchPath) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      std::fprintf(stderr, "TMPDIR must be an ASCII path\n");
      std::abort();
    }
    scratchName.push_back(static_cast<char16_t>(c));
  }
  std::atexit(removeScratch);
}

}  // namespace

void installSilentInterface() {
  static SilentInterface silent;
  setUserInterface(&silent);
}

const char16_t* writeScratchFile(const uint8_t* data, size_t size) {
  if (scratchPath.empty()) makeScratch();
  // Mode "wb" truncates, so a short input leaves no tail of a longer one before it.
  FILE* file = std::fopen(scratchPath.c_str(), "wb");
  // fclose is checked too, because buffered bytes may fail to reach the disk only then.
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::perror(scratchPath.c_str());
    std::abort();
  }
  return scratchName.c_str();
}

std::u16string wideInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); i++) {
    // Low byte first: 0x41 0x04 becomes 0x0441.
    text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  }
  return text;
}

}  // namespace vek
