#include "archive_fixture.h"

#include "base/text_by_id.h"
#include "base/user_interface.h"

namespace vek {

void ArchiveTest::SetUp() {
  errorState.code = ExitSuccess;
  setUserInterface(&ui);
}

void ArchiveTest::TearDown() {
  setUserInterface(nullptr);
  PackTest::TearDown();
}

std::u16string ArchiveTest::put(const std::string& name, const std::string& bytes) {
  scratch.write(name, bytes);
  return widePath(scratch.path(name));
}

bool ArchiveTest::openBytes(ArchiveReader& reader, const std::string& bytes) {
  // A new file each time: another reader may still hold the last one open,
  // and an open file cannot be rewritten everywhere.
  return reader.openByName(put("opened" + std::to_string(++openedFiles_) + ".vek", bytes).c_str());
}

bool ArchiveTest::shown(uint32_t textId) const {
  std::u16string text = textById(textId);
  text = text.substr(0, text.find(u'%'));
  for (const std::u16string& line : ui.lines) {
    if (line.compare(0, text.size(), text) == 0) return true;
  }
  return false;
}

std::u16string widePath(const std::filesystem::path& path) { return path.u16string(); }

std::vector<HeaderKind> walkKinds(ArchiveReader& reader) {
  std::vector<HeaderKind> kinds;
  while (reader.nextHeader() != 0) {
    kinds.push_back(reader.headerKind);
    reader.skipToNextHeader();
  }
  return kinds;
}

}  // namespace vek
