#pragma once
#include <stdexcept>

namespace vek::pack {

// A failure that ends the run; what() is the one-line message for the user.
class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command line that cannot be run at all.
class UsageError : public PackError {
 public:
  using PackError::PackError;
};

}  // namespace vek::pack
