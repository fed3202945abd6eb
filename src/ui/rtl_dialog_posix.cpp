#include "ui/rtl_dialog.h"

namespace vek {

// Programs here carry no dialog resources.
bool moduleHasRtlDialog() { return false; }

}  // namespace vek
