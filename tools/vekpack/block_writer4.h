#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "block_cipher.h"
#include "block_header4.h"
#include "compress/stream_compressor29.h"
#include "output_file.h"
#include "pack_options.h"
#include "pack_progress.h"
#include "tree_scan.h"

namespace vek::pack {

// Writes an archive of the older block format to the end of an output file
// (which may already hold a module): begin, the comment, the items, end.
// Files and the comment are compressed with the older method unless the
// options store them; files that do not shrink are stored all the same,
// except in a solid stream. With a cipher the data of files and links is
// encrypted, and with options.encryptHeaders every block after the main
// one and the comment too.
class BlockArchiveWriter {
 public:
  // `cipher` may be null for a plain archive.
  BlockArchiveWriter(OutputFile& out, const PackOptions& options, uint64_t packingTime, PackProgress& progress,
                     const BlockCipher* cipher);
  BlockArchiveWriter(const BlockArchiveWriter&) = delete;
  BlockArchiveWriter& operator=(const BlockArchiveWriter&) = delete;

  // The bytes the files hold in all and the largest file's: the
  // compressor's window needs no more.
  void setInputSizes(uint64_t totalBytes, uint64_t largestBytes);
  void begin();
  // A service block "CMT" holding the text as UTF-16LE.
  void addComment(const std::string& utf8);
  void addItem(const PackItem& item);
  void end();

 private:
  BlockEntry itemEntry(const PackItem& item) const;
  // Solid archives of stored entries mark every entry with data after the
  // first; compressed ones mark the entries that continue the stream.
  void continueSolid(BlockEntry& entry);
  // Marks the entry encrypted when its data is to be; returns the key or
  // null.
  const uint8_t* encryptData(BlockEntry& entry) const;
  // A block after the main one, sealed when the headers are encrypted.
  void placeBlock(const std::vector<uint8_t>& plain);
  void replaceBlock(uint64_t offset, const std::vector<uint8_t>& plain);
  // Writes the header, then the data while taking its CRC32, then the header
  // again with the CRC32.
  void writeWithFile(BlockEntry& entry, const std::string& source, uint64_t size);
  void writeWithBytes(BlockEntry& entry, const std::string& bytes);
  StreamCompressor29& compressor();
  void writeCompressedFile(BlockEntry& entry, const std::string& source, uint64_t size);
  void writeCompressedBytes(BlockEntry& entry, const std::string& bytes);
  void append(const std::vector<uint8_t>& bytes) { out_.append(bytes.data(), bytes.size()); }

  OutputFile& out_;
  const PackOptions& options_;
  uint64_t packingTime_;
  PackProgress& progress_;
  const BlockCipher* cipher_;
  const BlockCipher* headerCipher_;
  std::vector<char> buffer_;
  uint64_t totalInput_ = 0;
  uint64_t largestInput_ = 0;
  std::unique_ptr<StreamCompressor29> compressor_;
  // A compressed entry began the solid stream: later ones continue it.
  bool solidStarted_ = false;
  // An entry with data was written: in a solid archive the next ones are
  // marked as continuing it.
  bool dataWritten_ = false;
};

// The whole archive: the comment when given, then the items in order.
void writeBlockArchive(OutputFile& out, const PackOptions& options, uint64_t packingTime, PackProgress& progress,
                       const BlockCipher* cipher, const std::string* comment, const std::vector<PackItem>& items);

// Leaves out the links that the block format cannot hold, with a warning
// each: every link for Windows hosts, all but symbolic links for Unix hosts.
void dropUnstorableLinks(ScanResult& scan, HostOs host);

}  // namespace vek::pack
