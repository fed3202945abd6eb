/*
 * Records a folder as the standard library sees it and compares an archive's entries with that
 * record. snapshotTree stores kind, size, checksums or link target under each relative name.
 * compareWithSnapshot walks the archive in order and passes each first occurrence of a known name
 * to compareEntry, which returns an empty string for a match or else one line of text. The map of
 * names seen so far ties these steps together: it reveals duplicates, missing names and references
 * to entries that do not come earlier.
 */
#include "tree_snapshot.h"

#include <cstring>

#include "crypt/blake2sp.h"
#include "crypt/crc32.h"
#include "scratch_folder.h"

namespace vek {

namespace fs = std::filesystem;

TreeSnapshot snapshotTree(const fs::path& root) {
  TreeSnapshot snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    ExpectedItem item;
    // Links are tested first because is_directory follows them and would report a link to a folder
    // as a folder. The iterator does not descend into such links by default.
    if (entry.is_symlink()) {
      item.kind = ExpectedItem::Link;
      item.linkTarget = utf8Of(fs::read_symlink(entry.path()));
    } else if (entry.is_directory()) {
      item.kind = ExpectedItem::Folder;
    } else {
      const std::string contents = readFile(entry.path());
      item.size = contents.size();
      item.crc = ~crc32Update(0xFFFFFFFF, contents.data(), contents.size());
      Blake2spHasher hasher;
      hasher.begin();
      hasher.absorb(contents.data(), contents.size());
      hasher.finish(item.blake2sp.data());
    }
    const std::u8string name = entry.path().lexically_relative(root).generic_u8string();
    // generic_u8string yields char8_t text, which has to be copied character by character into a
    // std::string.
    snapshot[std::string(name.begin(), name.end())] = item;
  }
  return snapshot;
}

namespace {

// Returns the first difference only, so a wrong kind or size hides any checksum difference of the
// same entry.
std::string compareEntry(const CheckedEntry& entry, const ExpectedItem& item,
                         const std::map<std::string, const CheckedEntry*>& earlier, const TreeSnapshot& expected) {
  const std::string& name = entry.name;
  switch (item.kind) {
    case ExpectedItem::Folder:
      return entry.directory && !entry.hasRedirection ? "" : name + ": not stored as a folder";
    case ExpectedItem::Link:
      if (!entry.hasRedirection || entry.redirectionType > 3) return name + ": not stored as a link";
      return entry.redirectionTarget == item.linkTarget ? "" : name + ": link target " + entry.redirectionTarget;
    case ExpectedItem::File:
      break;
  }
  if (entry.directory) return name + ": stored as a folder";
  // Comes before the redirection branch because entries without data of their own also state their
  // size.
  if (entry.unpackedSize != item.size) return name + ": size " + std::to_string(entry.unpackedSize);
  if (entry.hasRedirection) {
    if (entry.redirectionType != 4 && entry.redirectionType != 5) return name + ": unexpected redirection";
    const auto target = expected.find(entry.redirectionTarget);
    // The target must have been stored already, exist in the tree and match in size and CRC32. An
    // entry that names itself fails, since the caller adds it to the map only after this
    // comparison.
    if (earlier.count(entry.redirectionTarget) == 0 || target == expected.end() ||
        target->second.crc != item.crc || target->second.size != item.size) {
      return name + ": refers to '" + entry.redirectionTarget + "', which is no earlier file with its contents";
    }
    return "";
  }
  // One checksum is enough, but whichever are present must match.
  if (!entry.hasCrc && !entry.hasBlake2sp) return name + ": no checksum";
  if (entry.hasCrc && entry.crc != item.crc) return name + ": CRC32 differs from the file's";
  if (entry.hasBlake2sp && std::memcmp(entry.blake2sp.data(), item.blake2sp.data(), 32) != 0) {
    return name + ": BLAKE2sp differs from the file's";
  }
  return "";
}

}  // namespace

std::vector<std::string> compareWithSnapshot(const CheckedArchive& archive, const TreeSnapshot& expected) {
  std::vector<std::string> differences;
  std::map<std::string, const CheckedEntry*> seen;
  for (const CheckedEntry& entry : archive.entries) {
    // Service entries such as comments and streams have no counterpart in the snapshot.
    if (entry.type != 2) continue;
    const auto item = expected.find(entry.name);
    if (item == expected.end()) {
      differences.push_back(entry.name + ": not in the tree");
    } else if (seen.count(entry.name) != 0) {
      differences.push_back(entry.name + ": stored twice");
    } else {
      const std::string difference = compareEntry(entry, item->second, seen, expected);
      if (!difference.empty()) differences.push_back(difference);
    }
    // Must follow the comparison, or every entry would count as a duplicate of itself. The
    // pointers refer into archive.entries, which outlives the map.
    seen[entry.name] = &entry;
  }
  // Missing names follow the other differences, in the order of the snapshot's map.
  for (const auto& [name, item] : expected) {
    if (seen.count(name) == 0) differences.push_back(name + ": missing from the archive");
  }
  return differences;
}

}  // namespace vek
