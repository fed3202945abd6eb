// Symbolic links, junctions and hard links of an extraction run.
#include "archive/archive_reader.h"
#include "archive/extract_options.h"
#include "base/archived_name.h"
#include "base/error_state.h"
#include "base/path_names.h"
#include "base/wide_text.h"
#include "extract/extraction_run.h"
#include "extract/link_system.h"
#include "extract/link_target.h"
#include "io/file_system.h"

namespace vek {

namespace {

bool isSystemPath(const char16_t* s) { return s[0] == u'\\' && s[1] == u'?' && s[2] == u'?' && s[3] == u'\\'; }

}  // namespace

// Links of the older format are never made: their target is data that
// was not checked before it is used.
bool ExtractionRun::createSymbolicLink(ArchiveReader& archive) {
  const EntryRecord& entry = archive.fileRecord;
  if (archive.format != FormatCurrent) return false;
  char16_t target[kPathSize];
  // A Unix link separates with `/`, which a Windows link does not take.
  if (entry.redirType == RedirUnixSymlink) {
    slashesToBackslashes(entry.redirTarget, target, kPathSize);
  } else {
    copyBounded(target, entry.redirTarget, kPathSize);
  }
  if (!options_.allowAbsoluteLinks &&
      (isSystemPath(target) || isQualifiedPath(target) ||
       !linkTargetStaysInside(destPath_ + destinationRootLength(), target))) {
    return false;
  }
  createParentDirs(destPath_, true);
  TimeStamp times[3];
  enabledTimes(entry, times);
  const LinkOutcome outcome =
      makeSymbolicLink(destPath_, entry.redirType, entry.directory || entry.redirIsDir, target, times);
  if (outcome == LinkOutcome::Made) {
    linkGuard_.linkMade();
    if (!options_.noAttributes) setAttributes(destPath_, entry.attributes);
    return true;
  }
  showMessage(MsgSymlinkFailed, archiveName_, destPath_);
  if (outcome == LinkOutcome::NeedsPrivilege) showMessage(MsgNeedAdmin, archiveName_, nullptr);
  recordError(ExitCreateError);
  return false;
}

// The target is a name inside the destination; one that leads through a
// link, or is one, is refused: a second name for a link would read its
// relative target from another folder.
bool ExtractionRun::createHardLink(const char16_t* targetName) {
  char16_t target[kPathSize];
  slashesToBackslashes(targetName, target, kPathSize);
  if (!exists(target)) return false;
  if (!crossesLink(target, true)) {
    createParentDirs(destPath_, true);
    if (makeHardLink(destPath_, target)) return true;
  }
  showMessage(MsgHardLinkFailed, destPath_, destPath_);
  recordError(ExitCreateError);
  return false;
}

}  // namespace vek
