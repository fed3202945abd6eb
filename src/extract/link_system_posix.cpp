// Links as POSIX systems make them. Descriptors and streams of Windows
// have no counterpart here.
#include <fcntl.h>
#include <unistd.h>

#include "extract/link_system.h"
#include "io/native_file.h"
#include "io/native_posix.h"

namespace vek {

// Names reach the system with `/` between components, so the targets of
// Windows links read as they would there; a system path of theirs (\??\)
// has no meaning here.
LinkOutcome makeSymbolicLink(const char16_t* path, int32_t redirType, bool, const char16_t* target,
                             const TimeStamp times[3]) {
  const bool systemPath = target[0] == u'\\' && target[1] == u'?' && target[2] == u'?' && target[3] == u'\\';
  if (redirType != 1 && systemPath) return LinkOutcome::Failed;
  PosixName link(path);
  PosixName to(target);
  if (!link.ok() || !to.ok() || symlink(to.text(), link.text()) != 0) return LinkOutcome::Failed;
  nativeSetTimesByName(path, times[0], times[1], times[2]);
  return LinkOutcome::Made;
}

bool makeHardLink(const char16_t* path, const char16_t* target) {
  PosixName link(path);
  PosixName to(target);
  return link.ok() && to.ok() && linkat(AT_FDCWD, to.text(), AT_FDCWD, link.text(), 0) == 0;
}

bool setSecurityDescriptor(const char16_t*, const uint8_t*, size_t) { return false; }

bool systemHasStreams() { return false; }

}  // namespace vek
