#include <spawn.h>
#include <sys/types.h>

#include <cstring>
#include <memory>

#include "app/installer_program.h"
#include "app/process_wait_posix.h"
#include "app/program_arguments.h"
#include "base/utf8.h"
#include "base/wide_text.h"
#include "io/native_posix.h"

extern char** environ;

namespace vek {

// "/" separates folders here; it never starts the parameters.
const bool kSlashStartsParameters = false;

namespace {

// Three bytes per UTF-16 unit at most, and the terminator.
size_t utf8Room(const char16_t* text) { return wideLength(text) * 3 + 1; }

}  // namespace

// Started directly, without a shell: the parameters become the arguments,
// and the child gets the run's environment (sfxcmd and the others). The
// verb has no meaning here.
bool startInstallerProgram(const char16_t* file, const char16_t* parameters, const char16_t*,
                           ProcessHandle* process) {
  PosixName program(file);
  if (!program.ok()) return false;
  const char16_t* given = parameters != nullptr ? parameters : u"";
  const size_t length = wideLength(given);
  auto text = std::make_unique<char16_t[]>(length + 1);
  std::memcpy(text.get(), given, (length + 1) * sizeof(char16_t));
  const size_t capacity = length / 2 + 1;
  auto wideArguments = std::make_unique<char16_t*[]>(capacity);
  const size_t count = splitProgramArguments(text.get(), wideArguments.get(), capacity);

  auto bytes = std::make_unique<char[]>(utf8Room(given) + count);
  auto argv = std::make_unique<char*[]>(count + 2);
  argv[0] = const_cast<char*>(program.text());
  char* next = bytes.get();
  for (size_t i = 0; i < count; ++i) {
    const size_t room = utf8Room(wideArguments[i]);
    utf8Encode(wideArguments[i], next, room);
    argv[i + 1] = next;
    next += std::strlen(next) + 1;
  }
  argv[count + 1] = nullptr;

  pid_t child;
  if (posix_spawnp(&child, program.text(), nullptr, nullptr, argv.get(), environ) != 0) return false;
  *process = child;
  return true;
}

// A program without windows is idle as soon as it runs.
void waitUntilIdle(ProcessHandle, uint32_t) {}

bool readExitCode(ProcessHandle process, uint32_t* code) { return readWaitedExitCode(process, code); }

bool hideVisibleWindow(void*) { return false; }

void showWindowAgain(void*) {}

}  // namespace vek
