/*
 * Collects what goes into an archive and puts it in a fixed order. Each input is either walked
 * recursively, if it is a folder, or added as a single item; excluded names are dropped on the
 * way, and unsupported kinds leave a warning. Sorting and the check for duplicate names wait until
 * every input has been added, because clashes can arise between different inputs.
 */
#include "tree_scan.h"

#include <algorithm>

#include "exclude_pattern.h"
#include "pack_error.h"
#include "stored_text.h"

namespace vek::pack {

namespace {

class TreeScan {
 public:
  TreeScan(const std::vector<std::string>& excludes, const NodeInfo* skip) : excludes_(excludes), skip_(skip) {}

  void addInput(const std::string& input);
  ScanResult finish();

 private:
  void addFolderContents(const std::string& folder, const std::string& prefix);
  void addItem(const std::string& name, const std::string& source, const NodeInfo& node);
  // Compares volume and file id, not paths, so the old archive is recognised however its path is
  // spelled.
  bool isSkipped(const NodeInfo& node) const {
    return skip_ != nullptr && node.kind == NodeKind::File && node.volume == skip_->volume &&
           node.fileId == skip_->fileId;
  }

  // Borrowed from the caller, like skip_: both must outlive the scan.
  const std::vector<std::string>& excludes_;
  const NodeInfo* skip_;
  ScanResult result_;
};

void checkName(const std::string& name, const std::string& source) {
  // A null result means the name can be stored.
  if (const char* problem = storedTextProblem(name)) {
    throw PackError("the archived name of '" + source + "' " + problem);
  }
}

void TreeScan::addInput(const std::string& input) {
  if (input.empty()) throw PackError("an empty path was given");
  const NodeInfo node = readNode(input, true);
  if (node.kind == NodeKind::Folder) {
    // The empty prefix leaves the input folder itself out of the names: for input "src", the file
    // "src/a/b.txt" is stored as "a/b.txt". The exclude patterns are not applied to the input
    // folder's own name.
    addFolderContents(input, "");
    return;
  }
  // Passing over it, as inside a folder, would lose the file when the
  // archive takes its place.
  if (isSkipped(node)) throw PackError("'" + input + "' is the archive being written");
  const std::string name = lastPathComponent(input);
  if (name.empty() || name == "." || name == "..") throw PackError("'" + input + "' names no file");
  if (!isExcluded(excludes_, name)) addItem(name, input, node);
}

void TreeScan::addFolderContents(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names = listFolder(folder);
  std::sort(names.begin(), names.end());
  for (const std::string& child : names) {
    const std::string name = prefix + child;
    // Excluding a folder also drops everything below it, since it is never entered. Patterns see
    // the whole relative name, not just the last component.
    if (isExcluded(excludes_, name)) continue;
    const std::string source = joinPath(folder, child);
    // Links are not followed here, so one that points back to a parent folder cannot cause endless
    // recursion.
    const NodeInfo node = readNode(source, false);
    addItem(name, source, node);
    if (node.kind == NodeKind::Folder) addFolderContents(source, name + "/");
  }
}

void TreeScan::addItem(const std::string& name, const std::string& source, const NodeInfo& node) {
  if (node.kind == NodeKind::Other) {
    result_.warnings.push_back("skipping '" + source + "': not a file, folder or link");
    return;
  }
  // Left out without a warning, unlike the unsupported kinds above.
  if (isSkipped(node)) return;
  checkName(name, source);
  result_.items.push_back({name, source, node});
}

ScanResult TreeScan::finish() {
  std::vector<PackItem>& items = result_.items;
  // Being stable, the sort keeps items of equal name in the order they were added, so the error
  // below names the earlier source first.
  std::stable_sort(items.begin(), items.end(),
                   [](const PackItem& a, const PackItem& b) { return archiveOrderLess(a.name, b.name); });
  // Equal names are neighbours after sorting, so comparing each item with the one before finds
  // every clash. Folders count too: two inputs that each contain a folder "docs" are refused.
  for (size_t i = 1; i < items.size(); i++) {
    if (items[i].name == items[i - 1].name) {
      throw PackError("'" + items[i - 1].source + "' and '" + items[i].source + "' would both be stored as '" +
                      items[i].name + "'");
    }
  }
  // Moves the result out, so finish can be called only once, after the last input.
  return std::move(result_);
}

}  // namespace

bool archiveOrderLess(const std::string& a, const std::string& b) {
  // `/` ranks below every other byte, so "a/b" sorts before "a-b" and a
  // folder's contents follow it without interruption.
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; i++) {
    if (a[i] == b[i]) continue;
    if (a[i] == '/') return true;
    if (b[i] == '/') return false;
    // Plain char may be signed, which would put UTF-8 bytes from 0x80 up before the ASCII ones.
    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  }
  // A name that begins another comes first, so "a" precedes "a/b". Equal names give false, as
  // std::stable_sort requires.
  return a.size() < b.size();
}

ScanResult scanInputs(const std::vector<std::string>& inputs, const std::vector<std::string>& excludes,
                      const NodeInfo* skip) {
  TreeScan scan(excludes, skip);
  for (const std::string& input : inputs) scan.addInput(input);
  return scan.finish();
}

}  // namespace vek::pack
