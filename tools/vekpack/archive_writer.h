#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archive_cipher.h"
#include "compress/stream_compressor.h"
#include "crypt/data_hash.h"
#include "entry_header.h"
#include "link_plan.h"
#include "output_file.h"
#include "pack_options.h"
#include "pack_progress.h"
#include "tree_scan.h"

namespace vek::pack {

// Writes one archive to the end of an output file (which may already hold a
// module): begin, then the comment, the items with their streams and
// descriptors, and end, in that order.
class ArchiveWriter {
 public:
  // With a cipher the data of files, streams and descriptors is encrypted,
  // and with options.encryptHeaders every header and the comment too.
  ArchiveWriter(OutputFile& out, const PackOptions& options, uint64_t packingTime, PackProgress& progress,
                const ArchiveCipher* cipher = nullptr);
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // What the compressor's window must hold: all the bytes to compress, and
  // the largest single file or comment. Called before begin().
  void setInputSizes(uint64_t totalBytes, uint64_t largestBytes);
  // The signature and the main header.
  // With encrypted headers, the encryption header comes between them.
  void begin();
  // The comment as a service header; readers look for it before the first file.
  void addComment(const std::string& text);
  void addItem(const PackItem& item, const ItemRedirection& redirection);
  // Service headers that apply to the item written last.
  void addStream(const StreamRequest& stream);
  void addSecurityDescriptor(const AclRequest& acl);
  void end();

 private:
  EntryHeader serviceHeader(const char* name) const;
  EntryHeader itemHeader(const PackItem& item) const;
  void setOwner(const NodeInfo& node, OwnerInfo& owner);

  // Where a header went and the IV it was sealed with, to rewrite it in
  // place with the same length.
  struct PlacedHeader {
    uint64_t offset = 0;
    CipherBlock iv{};
  };
  PlacedHeader placeHeader(const std::vector<uint8_t>& plain);
  void replaceHeader(const PlacedHeader& placed, const std::vector<uint8_t>& plain);
  // The cipher for the header's data, or null when it stays plain. A cipher
  // also gives the header its encryption record and the IV in `iv`.
  const ArchiveCipher* encryptData(EntryHeader& header, CipherBlock& iv) const;
  // The checksum of the data hashed so far, as a MAC when it was encrypted.
  Checksum finishedChecksum(const ArchiveCipher* cipher) const;
  // Writes the header, then the data while hashing it, then the header again
  // with the checksum.
  void writeWithFile(EntryHeader& header, const std::string& source, uint64_t size);
  void writeWithBytes(EntryHeader& header, const std::string& bytes);
  // The same, compressed. A file that does not shrink is stored instead,
  // unless it belongs to the solid stream.
  void writeCompressedFile(EntryHeader& header, const std::string& source, uint64_t size);
  void writeCompressedBytes(EntryHeader& header, const std::string& bytes);
  StreamCompressor& compressor();
  void append(const std::vector<uint8_t>& bytes) { out_.append(bytes.data(), bytes.size()); }

  OutputFile& out_;
  const PackOptions& options_;
  const ArchiveCipher* cipher_;
  // Set when every header after the encryption header is encrypted.
  const ArchiveCipher* headerCipher_;
  uint64_t packingTime_;
  PackProgress& progress_;
  // One hash for the whole run, so that its thread pool is made only once.
  DataHash hash_;
  uint32_t hashThreads_;
  std::vector<char> buffer_;
  std::map<std::pair<uint64_t, uint64_t>, std::pair<std::string, std::string>> ownerNames_;
  uint64_t totalInput_ = 0;
  uint64_t largestInput_ = 0;
  std::unique_ptr<StreamCompressor> compressor_;
  // A compressed file was written: the next ones continue its stream.
  bool solidStarted_ = false;
};

}  // namespace vek::pack
