#include "app/sfx_state.h"

SfxState sfx;
