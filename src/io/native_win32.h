#pragma once
// Windows only: what the two Windows seam files share.
#include <windows.h>

#include <cstdint>

#include "base/full_path.h"
#include "base/path_names.h"
#include "base/time_stamp.h"

namespace vek {

inline const wchar_t* asWide(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

// Windows drops a final dot or space from a plain name, so a plain call
// would reach another file (`a.` would delete `a`); such names go straight
// to the long form, which keeps them.
inline bool endsWithDotOrSpace(const char16_t* name) {
  const char16_t last = *lastCharOf(name);
  return last == u'.' || last == u' ';
}

// Calls `call` with the name as given (when `tryPlain`) and, when that
// yields `failed` and the name has a \\?\ form, once more with that form,
// which also passes the classic length limit. The thread's last error is
// the one of the last call made.
template <typename Result, typename Call>
Result withLongForm(const char16_t* name, Result failed, Call call, bool tryPlain) {
  DWORD error = ERROR_INVALID_NAME;
  if (tryPlain) {
    const Result result = call(asWide(name));
    if (result != failed) return result;
    error = GetLastError();
  }
  char16_t longName[kPathSize];
  if (!makeLongPath(name, longName, kPathSize)) {
    SetLastError(error);
    return failed;
  }
  return call(asWide(longName));
}

// The same for a name: plain first unless Windows would cut it.
template <typename Result, typename Call>
Result withLongForm(const char16_t* name, Result failed, Call call) {
  return withLongForm(name, failed, call, !endsWithDotOrSpace(name));
}

inline FILETIME fileTimeOf(TimeStamp time) {
  FILETIME fileTime;
  fileTime.dwLowDateTime = static_cast<DWORD>(time.value());
  fileTime.dwHighDateTime = static_cast<DWORD>(time.value() >> 32);
  return fileTime;
}

inline TimeStamp timeOf(const FILETIME& fileTime) {
  TimeStamp time;
  time.setWindows(static_cast<uint64_t>(fileTime.dwHighDateTime) << 32 | fileTime.dwLowDateTime);
  return time;
}

}  // namespace vek
