#pragma once
#include <cstdint>

#include "archive/header_buffer.h"
#include "archive/header_records.h"
#include "archive/packed_stream.h"
#include "base/grow_array.h"
#include "crypt/cipher_state.h"
#include "format/header_format50.h"
#include "io/disk_file.h"

namespace vek {

struct ExtractOptions;

enum ArchiveFormat : int32_t {
  FormatNone = 0,
  FormatOld = 2,      // 1.5-4.x
  FormatCurrent = 3,  // 5.0
  FormatLater = 4,    // a later format, refused
};

// An archive file opened for reading, with the state of a walk over its
// headers.
class ArchiveReader {
 public:
  // Only so many bytes at the file's start are searched for the signature:
  // the signature read at offset 0 plus a 1 MiB buffer less 16.
  static constexpr uint32_t kSearchBuffer = 1 << 20;
  static constexpr uint32_t kSearchRead = kSearchBuffer - 16;
  // Service data read into memory may not be larger.
  static constexpr int64_t kMaxMemoryServiceData = static_cast<int64_t>(kMaxServiceDataInMemory);

  // Without options the reader makes default ones of its own.
  explicit ArchiveReader(ExtractOptions* options = nullptr);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // Opens `name` and finds the archive in it; failures are shown.
  bool openByName(const char16_t* name);
  // Finds the signature and reads the main header. A damaged main header
  // fails only when it is not tolerated.
  bool locateStart(bool tolerateBrokenMain);
  // locateStart on a volume just opened; any failure raises a fatal error.
  void reopenVolume(bool tolerateBrokenMain);

  // Reads the header at the file position; its total size, 0 for none.
  uint32_t nextHeader();
  void skipToNextHeader();
  // Walks to the next header of `kind` (its data follows the position).
  uint32_t findHeaderOfKind(HeaderKind kind);
  // Walks to the next service header called exactly `name`.
  uint32_t findServiceHeader(const char16_t* name);
  int64_t afterMainHeaderPos() const;

  // Unpacks the current service header's data into `memory`, into
  // `outFile`, or only verifies it when both are null.
  bool readServiceData(GrowArray<uint8_t>* memory, DiskFile* outFile);
  // The archive comment as text; false when there is none.
  bool readComment(GrowArray<char16_t>& text);

  // The archive file; the walk reads, seeks and tells through it.
  DiskFile& file() { return file_; }
  const char16_t* name() const { return file_.name(); }

  ExtractOptions* runOptions;
  ArchiveFormat format = FormatOld;
  uint8_t signature[8] = {};
  uint32_t signatureSize = 0;
  uint32_t sfxOffset = 0;
  int64_t headerPos = 0;
  int64_t nextHeaderPos = 0;
  HeaderKind headerKind = HeaderNone;
  HeaderBase base = {};
  MainRecord mainRecord = {};
  CryptRecord cryptRecord = {};
  EntryRecord fileRecord = {};
  EntryRecord serviceRecord = {};
  EndRecord endRecord = {};
  uint8_t solid = 0;
  uint8_t volume = 0;
  uint8_t newNumbering = 0;
  uint8_t headersEncrypted = 0;
  uint8_t commentPresent = 0;
  uint8_t brokenHeader = 0;
  uint8_t stopReading = 0;
  PackedStream stream;

 private:
  bool matchSignature(const uint8_t* bytes);
  bool searchSignature();
  bool readMainHeader(bool tolerateBrokenMain);
  void lookAheadForComment();
  uint32_t readHeader50();
  // Reads the IV of an encrypted header and keys the header decryption;
  // false when the header cannot be read.
  bool startHeaderDecryption();
  void askHeaderPassword();
  uint32_t readBlock50(bool encrypted);
  void readMain50(uint64_t extraSize);
  void readEntry50(EntryRecord& entry, uint64_t dataSize, uint64_t extraSize, bool checksumOk);
  uint32_t readCrypt50();
  void readEnd50();
  uint32_t readHeader15();
  // A decrypted block failed: a wrong password, or damage. Always 0.
  uint32_t reportWrongHeaderPassword();
  // Reads the salt of an encrypted block and keys the block's decryption;
  // false when the block cannot be read.
  bool startBlockDecryption();
  bool blockChecksumHeld(uint8_t type);
  void readMain15();
  void readEntry15(EntryRecord& entry, bool decrypted);
  void readSizes15(EntryRecord& entry, uint32_t packedLow, uint32_t unpackedLow);
  void readName15(EntryRecord& entry, uint32_t nameSize, bool isFile);
  void readExtendedTimes15(EntryRecord& entry);
  void readEnd15();
  // The header is damaged: shown, marked and recorded.
  void reportDamagedHeader();
  // Fewer header bytes than needed: a clean end is silent, any other is
  // reported.
  void checkEndOfData();
  bool checkServiceDataSupported();
  bool unpackServiceData(GrowArray<uint8_t>* memory, DiskFile* outFile);
  bool commentFromServiceData(GrowArray<uint8_t>& data, GrowArray<char16_t>& text);

  DiskFile file_;
  bool ownsOptions_;
  HeaderBuffer buffer_;
  // Decrypts the headers of an archive whose headers are encrypted.
  CipherState headerCipher_;
};

}  // namespace vek
