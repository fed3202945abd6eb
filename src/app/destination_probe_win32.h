#pragma once

namespace vek {

enum DestinationAccess {
  Writable,
  NeedsElevation,
  Denied,
};

// Creates the destination with its missing parents, makes it the current
// directory (the extraction writes relative to it) and, unless this is the
// elevated copy, tries a probe file there. Access-denied answers on the way
// mean that administrator rights would help.
DestinationAccess probeDestination(const char16_t* destination);

}  // namespace vek
