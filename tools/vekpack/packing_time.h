#pragma once
#include <cstdint>

namespace vek::pack {

// The time given to entries without a time of their own (comment, streams,
// security descriptors), as a Windows time: SOURCE_DATE_EPOCH when it is
// set, so that a build of the same input gives the same bytes, otherwise
// the current second. Throws PackError for a SOURCE_DATE_EPOCH that is not
// a number of seconds.
uint64_t packingTime();

}  // namespace vek::pack
