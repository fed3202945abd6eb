#pragma once

namespace vek {

// Windows only: removes the current directory from the search path of
// later library loads, where the system offers that.
void hardenLibrarySearch();

}  // namespace vek
