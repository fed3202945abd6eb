#pragma once
#include <cstddef>
#include <cstdint>

#include "base/time_stamp.h"

namespace vek {

// The system side of links and of the information that follows a file.

enum class LinkOutcome { Made, Failed, NeedsPrivilege };

// Makes `path` (whose folders exist) a link to `target`: redirection type
// 3 a junction, 1 and 2 a symbolic link, to a folder with `toFolder`.
// The link's own times are set to those given (absent ones are left). On
// Windows a placeholder becomes a reparse point, and goes again when that
// fails; elsewhere a symbolic link is made, its target written with `/`.
LinkOutcome makeSymbolicLink(const char16_t* path, int32_t redirType, bool toFolder, const char16_t* target,
                             const TimeStamp times[3]);

// A second name `path` for the file `target`. A link is linked as itself,
// never followed.
bool makeHardLink(const char16_t* path, const char16_t* target);

// Applies a self-relative security descriptor to `path`; false where it
// is malformed, refused, or the system has no such descriptors.
bool setSecurityDescriptor(const char16_t* path, const uint8_t* data, size_t size);

// Whether the system keeps alternate data streams of files.
bool systemHasStreams();

}  // namespace vek
