#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "base/error_state.h"

namespace vek {

// A growable array of trivially copyable elements (bytes, wide characters).
// Length and capacity count elements. An optional maximum element count
// (0 = none) bounds the length: exceeding it shows a message and fails as out
// of memory, as does a failed allocation or a size that would overflow.
// New elements are not initialised.
template <typename T>
class GrowArray {
  static_assert(std::is_trivially_copyable_v<T>, "GrowArray holds trivially copyable types");

 public:
  GrowArray() = default;
  explicit GrowArray(size_t maximum) : maximum_(maximum) {}
  ~GrowArray() { std::free(buffer_); }

  GrowArray(const GrowArray&) = delete;
  GrowArray& operator=(const GrowArray&) = delete;
  GrowArray(GrowArray&& other) noexcept
      : buffer_(other.buffer_),
        length_(other.length_),
        capacity_(other.capacity_),
        maximum_(other.maximum_) {
    other.buffer_ = nullptr;
    other.length_ = 0;
    other.capacity_ = 0;
  }
  GrowArray& operator=(GrowArray&& other) noexcept {
    if (this != &other) {
      std::free(buffer_);
      buffer_ = other.buffer_;
      length_ = other.length_;
      capacity_ = other.capacity_;
      maximum_ = other.maximum_;
      other.buffer_ = nullptr;
      other.length_ = 0;
      other.capacity_ = 0;
    }
    return *this;
  }

  // length += n. Beyond the capacity the buffer is reallocated to the larger
  // of the new length and capacity + capacity / 4 + 32 elements.
  void grow(size_t n) {
    // The length never exceeds a set maximum, so this cannot wrap.
    if (maximum_ != 0 && n > maximum_ - length_) failMaximum();
    if (n > kMaxCount - length_) failOutOfMemory();
    const size_t newLength = length_ + n;
    if (newLength > capacity_) {
      const size_t step = capacity_ / 4 + 32;
      size_t newCapacity = capacity_ > kMaxCount - step ? kMaxCount : capacity_ + step;
      if (newCapacity < newLength) newCapacity = newLength;
      void* grown = std::realloc(buffer_, newCapacity * sizeof(T));
      if (grown == nullptr) failOutOfMemory();
      buffer_ = static_cast<T*>(grown);
      capacity_ = newCapacity;
    }
    length_ = newLength;
  }

  // Sets the length directly when n fits the capacity, grows otherwise. The
  // maximum holds either way.
  void resize(size_t n) {
    if (n <= capacity_) {
      if (maximum_ != 0 && n > maximum_) failMaximum();
      length_ = n;
    } else {
      grow(n - length_);
    }
  }

  void push(T value) {
    grow(1);
    buffer_[length_ - 1] = value;
  }

  // Frees the buffer; the maximum stays.
  void clear() {
    std::free(buffer_);
    buffer_ = nullptr;
    length_ = 0;
    capacity_ = 0;
  }

  T* data() { return buffer_; }
  const T* data() const { return buffer_; }
  size_t size() const { return length_; }
  size_t capacity() const { return capacity_; }
  T& operator[](size_t index) { return buffer_[index]; }
  const T& operator[](size_t index) const { return buffer_[index]; }

 private:
  // The most elements whose byte count still fits a size_t.
  static constexpr size_t kMaxCount = SIZE_MAX / sizeof(T);

  [[noreturn]] void failMaximum() const {
    printMessage(u"Maximum allowed array size (%llu) is exceeded",
                 static_cast<unsigned long long>(maximum_));
    failOutOfMemory();
  }

  T* buffer_ = nullptr;
  size_t length_ = 0;
  size_t capacity_ = 0;
  size_t maximum_ = 0;
};

}  // namespace vek
