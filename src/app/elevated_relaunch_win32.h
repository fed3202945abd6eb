#pragma once

namespace vek {

// Starts this module again with administrator rights for `destination`,
// with the password and the Setup parameters on its command line and the
// parent's command line and shell folders in the hand-off block. True when
// the copy was started; its process is then in sfx.elevatedChild.
bool relaunchElevated(const char16_t* destination, void* ownerWindow);

}  // namespace vek
