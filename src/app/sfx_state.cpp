#include "app/sfx_state.h"

namespace vek {

SfxState sfx;

}  // namespace vek
