/*
 * Decides which items keep their data and which only point at an earlier item. The hard link pass
 * runs first and fills its entries in a plan as long as the item list; the optional copy pass then
 * considers only files whose entry is still empty. Both walk the items in order and point only
 * backwards, so a target comes before each reference to it.
 */
#include "link_plan.h"

#include <algorithm>
#include <map>
#include <utility>

#include "crypt/crc32.h"
#include "input_file.h"

namespace vek::pack {

namespace {

constexpr size_t kBlockSize = 1u << 16;

uint32_t fileCrc(const std::string& path) {
  InputFile file(path);
  std::vector<char> block(kBlockSize);
  uint32_t crc = 0xFFFFFFFF;
  for (;;) {
    const size_t got = file.read(block.data(), block.size());
    // An empty file gives 0, the complement of the starting value.
    if (got == 0) return ~crc;
    crc = crc32Update(crc, block.data(), got);
  }
}

bool sameContents(const std::string& a, const std::string& b) {
  InputFile first(a);
  InputFile second(b);
  std::vector<char> blockA(kBlockSize);
  std::vector<char> blockB(kBlockSize);
  for (;;) {
    const size_t gotA = first.read(blockA.data(), blockA.size());
    const size_t gotB = second.read(blockB.data(), blockB.size());
    // The counts are compared first, so std::equal never looks past what was read into blockB.
    if (gotA != gotB || !std::equal(blockA.begin(), blockA.begin() + gotA, blockB.begin())) return false;
    if (gotA == 0) return true;
  }
}

void planHardLinks(const std::vector<PackItem>& items, std::vector<ItemRedirection>& plan) {
  std::map<std::pair<uint64_t, uint64_t>, size_t> firstName;
  for (size_t i = 0; i < items.size(); i++) {
    const NodeInfo& node = items[i].node;
    if (node.kind != NodeKind::File || node.linkCount < 2) continue;
    // File ids are unique only within a volume, so the key needs both. try_emplace keeps the first
    // index: a third name points at the first, not at the second.
    const auto [found, isNew] = firstName.try_emplace({node.volume, node.fileId}, i);
    if (!isNew) plan[i] = {RedirHardLink, items[found->second].name};
  }
}

void planCopies(const std::vector<PackItem>& items, std::vector<ItemRedirection>& plan) {
  // Only sizes shared by two stored files can hide a duplicate.
  std::map<uint64_t, size_t> sizeCount;
  for (size_t i = 0; i < items.size(); i++) {
    if (items[i].node.kind == NodeKind::File && plan[i].type == RedirNone && items[i].node.size > 0) {
      sizeCount[items[i].node.size]++;
    }
  }
  std::multimap<std::pair<uint64_t, uint32_t>, size_t> stored;
  for (size_t i = 0; i < items.size(); i++) {
    const PackItem& item = items[i];
    // With sizes 5, 7 and 5, only the two files of size 5 are read for a checksum.
    if (item.node.kind != NodeKind::File || plan[i].type != RedirNone || item.node.size == 0 ||
        sizeCount[item.node.size] < 2) {
      continue;
    }
    const std::pair<uint64_t, uint32_t> key{item.node.size, fileCrc(item.source)};
    const auto [first, last] = stored.equal_range(key);
    bool copied = false;
    for (auto candidate = first; candidate != last && !copied; ++candidate) {
      if (sameContents(items[candidate->second].source, item.source)) {
        plan[i] = {RedirFileCopy, items[candidate->second].name};
        copied = true;
      }
    }
    // Only items that keep their data become candidates, so a copy never points at another copy.
    if (!copied) stored.emplace(key, i);
  }
}

}  // namespace

std::vector<ItemRedirection> planRedirections(const std::vector<PackItem>& items, bool dedup) {
  std::vector<ItemRedirection> plan(items.size());
  planHardLinks(items, plan);
  if (dedup) planCopies(items, plan);
  return plan;
}

}  // namespace vek::pack
