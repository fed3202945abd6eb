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
#include "volume_set.h"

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
  // Cuts the archive into the volumes of `volumes`, the first of which is
  // the output given. Called before begin().
  void splitIntoVolumes(VolumeSet& volumes);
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
  // A header without data, after the main header.
  void placeEntryHeader(const std::vector<uint8_t>& plain);

  // The data of one entry: beginData places its header, the data goes to
  // dataOutput(), and endData rewrites the header with what only the data
  // told (its checksum, its size). In a volume set the data may run across
  // volumes, a part in each behind a header of its own.
  void beginData(const EntryHeader& header, const ArchiveCipher* cipher);
  ByteOutput& dataOutput();
  void endData(const EntryHeader& header);
  // Drops the data begun, header and all; false when it has run into a
  // next volume already and has to stay.
  bool abandonData();

  // The volume side (archive_writer_volumes.cpp).
  void beginVolume();
  void nextVolume();
  // Moves on to the next volume unless this one still holds `bytes` more
  // and the end header.
  void makeRoom(uint64_t bytes);
  uint64_t volumeUsed() const { return out_->size() - volumeStart_; }
  uint64_t sealedSize(size_t plainSize) const;
  void placePart();
  void appendToParts(const void* data, size_t size);
  void finishPart(bool splitAfter);

  // Hands the data of a volume set's entry to appendToParts.
  class PartOutput : public ByteOutput {
   public:
    explicit PartOutput(ArchiveWriter& writer) : writer_(writer) {}
    void append(const void* data, size_t size) override { writer_.appendToParts(data, size); }

   private:
    ArchiveWriter& writer_;
  };

  // The entry whose data is being written, and in a volume set the part
  // in the current volume.
  struct DataEntry {
    EntryHeader header;
    const ArchiveCipher* cipher = nullptr;
    PlacedHeader placed;
    std::vector<uint8_t> placedBytes;
    // The data size the header states (for data still being packed, an
    // upper bound), and the width its caller asked for its size field.
    uint64_t totalSize = 0;
    size_t callerWidth = 0;
    uint64_t written = 0;  // in finished parts
    uint64_t partBytes = 0;
    uint64_t partCap = 0;
    size_t parts = 0;  // finished parts before the current one
  };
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
  void append(const std::vector<uint8_t>& bytes) { out_->append(bytes.data(), bytes.size()); }

  // The current volume in a volume set.
  OutputFile* out_;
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

  VolumeSet* volumes_ = nullptr;
  // Where this volume's archive bytes begin (behind a module), and how
  // many its start headers take.
  uint64_t volumeStart_ = 0;
  uint64_t volumeHeadersEnd_ = 0;
  // Room every volume keeps for its end header.
  uint64_t endReserve_ = 0;
  DataEntry data_;
  // Hash of the stored bytes of the current part.
  DataHash partHash_;
  PartOutput partOutput_{*this};
};

}  // namespace vek::pack
