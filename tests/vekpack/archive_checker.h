#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// An independent reader of archives for the tests (5.0 format here, the
// older block format in block_archive_checker.cpp). It walks every byte
// from the signature to the end of the file, notes each inconsistency it
// finds (checksums, variable-length integers, sizes of headers, areas and
// records, data checksums) and hands back what the headers say. It shares
// no code with the writer, only the checksum and cipher primitives. Given
// the password, it decrypts encrypted headers and data and checks the
// password check values and the keyed checksums.

// An encryption record of a file or service header, or the archive
// encryption header (which has no IV).
struct CheckedCrypt {
  bool present = false;
  uint64_t version = 0;
  uint64_t flags = 0;
  uint32_t kdfCount = 0;
  std::array<uint8_t, 16> salt{};
  std::array<uint8_t, 16> iv{};
  std::array<uint8_t, 8> check{};
  std::array<uint8_t, 4> checkSum{};
  // The check value is the one the password gives.
  bool passwordMatches = false;
};

struct CheckedEntry {
  uint64_t headerOffset = 0;
  uint32_t type = 0;  // 2 file, 3 service
  uint64_t commonFlags = 0;
  uint64_t fileFlags = 0;
  std::string name;
  bool directory = false;
  uint64_t unpackedSize = 0;
  uint64_t attributes = 0;
  uint64_t compression = 0;
  uint64_t hostOs = 0;
  uint64_t dataOffset = 0;
  uint64_t dataSize = 0;
  bool hasCrc = false;
  uint32_t crc = 0;
  bool hasBlake2sp = false;
  std::array<uint8_t, 32> blake2sp{};
  bool hasUnixModified = false;  // the header's own 32-bit field
  uint32_t unixModified = 0;
  bool timesAreUnix = false;  // the time record's values are Unix seconds
  uint64_t modified = 0;      // from the time record; 0 when absent
  uint64_t created = 0;
  uint64_t accessed = 0;
  uint64_t version = 0;
  bool hasRedirection = false;
  uint64_t redirectionType = 0;
  uint64_t redirectionFlags = 0;
  std::string redirectionTarget;
  bool hasOwner = false;
  uint64_t ownerFlags = 0;
  std::string userName;
  std::string groupName;
  uint64_t userId = 0;
  uint64_t groupId = 0;
  bool hasServiceData = false;
  std::string serviceData;
  // The older block format only.
  uint32_t blockFlags = 0;
  uint32_t dosTime = 0;
  std::string narrowName;  // the name field up to its first zero byte
  CheckedCrypt crypt;
  // The data area, decrypted when it is encrypted and the password is known
  // (padding included).
  std::string data;
};

struct CheckedArchive {
  std::vector<std::string> problems;  // empty for a sound archive
  uint64_t archiveFlags = 0;
  CheckedCrypt headerCrypt;  // present when the headers are encrypted
  std::vector<CheckedEntry> entries;  // file and service headers in order
};

// Checks the archive whose signature starts at `start` in `file`; an
// encrypted one with `password` (UTF-8).
CheckedArchive checkArchive(const std::string& file, size_t start = 0, const std::string& password = "");

// Whether `unpacked` has the checksum the entry states, in keyed form when
// its data is encrypted (for entries the checker cannot unpack itself).
bool dataChecksumMatches(const CheckedEntry& entry, const std::string& unpacked, const std::string& password);

// The same for the older block format: block checksums, kinds, sizes, the
// Unicode names, the extended times (as a reader in the current time zone
// sees them) and the stored data; given the password, encrypted headers and
// data too.
CheckedArchive checkBlockArchive(const std::string& file, size_t start = 0, const std::string& password = "");

// Every offset where the signature's first six bytes appear.
std::vector<size_t> findSignatures(const std::string& file);

}  // namespace vek
