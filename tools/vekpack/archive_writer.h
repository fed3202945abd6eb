#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "crypt/data_hash.h"
#include "entry_header.h"
#include "link_plan.h"
#include "output_file.h"
#include "pack_options.h"
#include "progress_line.h"
#include "tree_scan.h"

// Writes one archive to the end of an output file (which may already hold a
// module): begin, then the comment, the items with their streams and
// descriptors, and end, in that order.
class ArchiveWriter {
 public:
  ArchiveWriter(OutputFile& out, const PackOptions& options, uint64_t packingTime, ProgressLine& progress);
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // The signature and the main header.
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
  // Writes the header, then the data while hashing it, then the header again
  // with the checksum.
  void writeWithFile(EntryHeader& header, const std::string& source, uint64_t size);
  void writeWithBytes(EntryHeader& header, const std::string& bytes);
  void append(const std::vector<uint8_t>& bytes) { out_.append(bytes.data(), bytes.size()); }

  OutputFile& out_;
  const PackOptions& options_;
  uint64_t packingTime_;
  ProgressLine& progress_;
  // One hash for the whole run, so that its thread pool is made only once.
  DataHash hash_;
  uint32_t hashThreads_;
  std::vector<char> buffer_;
  std::map<std::pair<uint64_t, uint64_t>, std::pair<std::string, std::string>> ownerNames_;
};
