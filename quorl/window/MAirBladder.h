#pragma once

// The shadow and the bubble are owned by the paint manager, so they live beside it.
#include "quorl/paint/MAirBladder.h"
