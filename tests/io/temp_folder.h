#pragma once
#include <filesystem>
#include <string>

namespace vek {

// Removes a folder with everything in it, read-only files too (platform seam).
void removeTree(const std::u16string& folder);

// A fresh folder under the system's temporary folder for one test, removed
// with everything in it afterwards. Names are in the module's form, with
// `\` between components. The checks here go through the standard library,
// not through the layer under test.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder itself, or a name inside it.
  std::u16string path(const std::u16string& relative = u"") const;

  void makeFile(const std::u16string& relative, const std::string& contents) const;
  void makeFolder(const std::u16string& relative) const;
  bool isFile(const std::u16string& relative) const;
  bool isFolder(const std::u16string& relative) const;
  bool exists(const std::u16string& relative) const;
  // The owner's write permission (on Windows: not read-only).
  bool isWritable(const std::u16string& relative) const;
  std::string contents(const std::u16string& relative) const;

 private:
  std::filesystem::path fsPath(const std::u16string& relative) const;

  std::u16string root_;
};

}  // namespace vek
