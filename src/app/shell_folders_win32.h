#pragma once

namespace vek {

// One of the current user's shell folders (a CSIDL value: programs, startup,
// desktop) into `buffer` of kPathSize characters; empty when the shell does
// not know it.
void readShellFolder(int folderId, char16_t* buffer);

}  // namespace vek
