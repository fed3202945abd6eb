// The older format's compact Unicode names: the first byte picks the size
// of the output (names are read into buffers of many sizes, down to one
// character), then the narrow name up to its zero, then the encoded part.
// The decoded name must be terminated inside its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "archive/unicode_name.h"
#include "fuzz_inputs.h"

using namespace vek;

void vek::fuzzUnicodeNameInput(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const size_t outputSize = data[0] == 0xFF ? 2048 : data[0];
  data++;
  size--;
  const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t narrowLength = zero != nullptr ? static_cast<size_t>(zero - data) : size;
  // Exact allocations: a read past either part is a finding.
  auto* narrow = static_cast<char*>(std::malloc(narrowLength + 1));
  const size_t encodedLength = zero != nullptr ? size - narrowLength - 1 : 0;
  auto* encoded = static_cast<uint8_t*>(std::malloc(encodedLength + 1));
  auto* output = static_cast<char16_t*>(std::malloc((outputSize > 0 ? outputSize : 1) * sizeof(char16_t)));
  if (narrow != nullptr && encoded != nullptr && output != nullptr) {
    std::memcpy(narrow, data, narrowLength);
    narrow[narrowLength] = 0;
    if (encodedLength > 0) std::memcpy(encoded, zero + 1, encodedLength);
    decodeUnicodeName(narrow, encoded, encodedLength, output, outputSize);
    if (outputSize > 0) {
      size_t length = 0;
      while (length < outputSize && output[length] != 0) length++;
      if (length == outputSize) std::abort();  // not terminated inside the buffer
    }
  }
  std::free(narrow);
  std::free(encoded);
  std::free(output);
}
