#pragma once

namespace vek {

// Delete: removes what matches `mask` in the current directory, folders with
// everything in them. At a drive or share root a wildcard mask stops at the
// first folder it meets. A file that cannot be deleted is moved aside to
// "name.N.tmp" and left for deletion at the next restart.
void deleteMatching(const char16_t* mask);

// True for a drive or share root (or a path too short to be anything else),
// where a wildcard Delete must not reach into folders.
bool isDriveOrShareRoot(const char16_t* folder);

// Platform seam: renames a file; schedules a file for deletion at the next
// restart (where the system has no such thing, the file stays).
bool moveFile(const char16_t* from, const char16_t* to);
void deleteAtRestart(const char16_t* name);

}  // namespace vek
