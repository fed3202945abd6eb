#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../base/recording_interface.h"
#include "../vekpack/pack_fixture.h"
#include "archive/archive_reader.h"
#include "base/error_state.h"

namespace vek {

// A scratch folder, vekpack in-process, and the engine's messages recorded.
class ArchiveTest : public PackTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes `bytes` to `name` in the scratch folder; yields the wide path.
  std::u16string put(const std::string& name, const std::string& bytes);
  // put() under a new name, then openByName.
  bool openBytes(ArchiveReader& reader, const std::string& bytes);
  // Some message line starts with the text of `textId` (up to its first
  // format directive).
  bool shown(uint32_t textId) const;

  RecordingInterface ui;

 private:
  int openedFiles_ = 0;
};

std::u16string widePath(const std::filesystem::path& path);
// Reads headers until none is left; yields the kinds read.
std::vector<HeaderKind> walkKinds(ArchiveReader& reader);

}  // namespace vek
