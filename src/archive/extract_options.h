#pragma once
#include <cstdint>

#include "base/name_list.h"
#include "base/path_names.h"
#include "crypt/protected_password.h"

namespace vek {

// Overwrite decisions that hold for the rest of a run.
enum OverwriteMode : uint32_t {
  OverwriteAsk = 0,
  OverwriteAll = 1,
  OverwriteNone = 2,
};

// The settings of one extraction run, filled by the front-end and the
// comment script before the run starts.
struct ExtractOptions {
  ExtractOptions();

  char16_t commandLetter = u'X';  // X extract, E without paths, T test, P print, I information
  char16_t destPath[kPathSize] = {};
  ProtectedPassword runPassword;
  uint8_t passwordSet = 0;
  // The password was typed at a prompt during this run.
  uint8_t passwordPrompted = 0;
  uint32_t overwriteMode = OverwriteAsk;
  uint8_t noPrompts = 0;
  uint8_t freshenOnly = 0;
  uint8_t updateNewer = 0;
  uint32_t pathMode = 0;  // 0 relative, 1 no folders, 4 absolute (X only)
  uint8_t noEarlyStop = 0;
  uint8_t restoreSecurity = 0;
  uint8_t allowAbsoluteLinks = 0;
  uint8_t keepBroken = 0;
  uint8_t shareArchives = 0;
  uint8_t noAttributes = 0;
  uint8_t dropArchiveAttr = 0;
  uint8_t testMode = 0;
  uint32_t versionMode = 0;
  uint32_t mtimeMode = 4;
  uint32_t ctimeMode = 0;
  uint32_t atimeMode = 0;
  uint32_t threadCount;
  NameList masks;
  NameList archives;
};

}  // namespace vek
