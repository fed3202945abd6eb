#include "pe_test_image.h"

#include <cstdint>

namespace vek {

namespace {

void put16(std::string& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<char>(value);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace

void putLittle32(std::string& bytes, size_t at, uint32_t value) {
  put16(bytes, at, value & 0xFFFF);
  put16(bytes, at + 2, value >> 16);
}

uint32_t getLittle32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; i--) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

std::string minimalPeImage(bool pe32Plus) {
  constexpr size_t kPe = 64;
  constexpr size_t kOptional = kPe + 24;
  std::string image(512, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  putLittle32(image, 0x3C, kPe);
  image.replace(kPe, 4, std::string("PE\0\0", 4));
  put16(image, kPe + 4, pe32Plus ? 0x8664 : 0x14C);           // machine
  put16(image, kPe + 20, pe32Plus ? 240 : 224);               // optional header size
  put16(image, kPe + 22, pe32Plus ? 0x22 : 0x102);            // executable
  put16(image, kOptional, pe32Plus ? 0x20B : 0x10B);
  putLittle32(image, kOptional + 32, 0x1000);                 // section alignment
  putLittle32(image, kOptional + 36, 0x200);                  // file alignment
  put16(image, kOptional + 48, 6);                            // subsystem version
  putLittle32(image, kOptional + 56, 0x1000);                 // image size
  putLittle32(image, kOptional + 60, 0x200);                  // header size
  put16(image, kOptional + 68, 3);                            // console subsystem
  putLittle32(image, kOptional + (pe32Plus ? 108 : 92), 16);  // data directories
  return image;
}

}  // namespace vek
