#pragma once

#include "quorl/core/BaseTypes.h"
#include "quorl/core/CString.h"
#include "quorl/core/Geometry.h"

namespace Quorl {

class PaintManager;

// The tooltip bubble of the help and image buttons: the text beside a point of the window's
// client area (type 5, the arrow on its left), claimed for the button's id.
void ShowButtonBubble(PaintManager* manager, const CString& text, CPoint client, int mode,
                      UINT ownerId);
// Hides the bubble when ownerId holds it.
void HideButtonBubble(PaintManager* manager, UINT ownerId);

}  // namespace Quorl
