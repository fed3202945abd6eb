#pragma once

namespace vek {

// Keeps the thread's last system error value across a block that may
// change it, so that formatting a message never hides the error behind it.
class LastErrorGuard {
 public:
  LastErrorGuard();
  ~LastErrorGuard();
  LastErrorGuard(const LastErrorGuard&) = delete;
  LastErrorGuard& operator=(const LastErrorGuard&) = delete;

 private:
  unsigned long saved_;
};

}  // namespace vek
