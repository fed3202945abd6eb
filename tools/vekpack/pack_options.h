#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive_format.h"
#include "entry_header.h"

namespace vek::pack {

// An alternate data stream to attach to an archived file (a test aid: the
// stream's contents come from an ordinary file).
struct StreamRequest {
  std::string entry;  // archived name, `/` between components
  std::string name;   // without the leading `:`
  std::string source;
};

// A security descriptor, as raw bytes from a file, to attach to an entry.
struct AclRequest {
  std::string entry;
  std::string source;
};

// A link entry added after the tree's items, in the order given: how a
// tree on one system can carry the links of another.
struct LinkRequest {
  std::string entry;
  RedirType type = RedirNone;  // a symbolic link of either system or a junction
  std::string target;          // stored as given
  bool toFolder = false;
};

// A file version number for an entry (a test aid: readers append it to the
// name).
struct VersionRequest {
  std::string entry;
  uint64_t number = 0;
};

// Which filter goes over the data of files before it is compressed.
// Arm only for the newer format, Itanium, Rgb and Audio only for the older.
enum class FilterMode { Auto, None, E8, E8E9, Arm, Delta, Itanium, Rgb, Audio };

// Whether files of the older method go into PPMd blocks: Auto for text.
enum class PpmMode { Auto, Always, Never };

struct FilterOption {
  FilterMode mode = FilterMode::Auto;  // x86 executables get E8E9
  unsigned channels = 0;               // Delta, Audio: 1 to 32
  unsigned width = 0;                  // Rgb: pixels of 3 bytes to a row
};

// Everything `vekpack create` was asked to do.
struct PackOptions {
  std::string archive;
  uint32_t format = 5;  // 4: the older block format, entries stored
  std::vector<std::string> inputs;
  uint32_t method = 3;
  FilterOption filter;
  PpmMode ppm = PpmMode::Auto;  // --format 4 only
  bool solid = false;
  uint64_t dictionarySize = 4u << 20;
  ChecksumKind checksum = ChecksumKind::Crc32;
  bool storeModified = true;
  bool storeCreated = false;
  bool storeAccessed = false;
  bool unixTimes = false;
  std::string commentFile;
  std::string sfxModule;
  bool stripSignature = false;  // a signed module loses its signature instead of being refused
  std::string localeFile;
  std::vector<std::string> excludes;
  bool quiet = false;
  HostOs host = HostWindows;
  bool dedup = false;
  bool owner = false;
  std::vector<StreamRequest> streams;
  std::vector<AclRequest> acls;
  std::vector<LinkRequest> links;
  std::vector<VersionRequest> versions;
  // Encryption: a password given on the command line (UTF-8), or one to ask
  // for on the terminal.
  std::string password;
  bool askPassword = false;
  bool encryptHeaders = false;
  uint32_t kdfCount = 15;  // base-2 logarithm of the key derivation's iterations
  // A volume set: at most so many archive bytes a volume; 0 writes one file.
  uint64_t volumeSize = 0;
  // --format 4 volumes named name.vek, name.v00 ... instead of name.part1.vek.
  bool oldNames = false;
};

}  // namespace vek::pack
