#pragma once

#include <gtk/gtk.h>

#include "quorl/core/Accessible.h"

namespace Quorl {

// The drawing area of a window, whose accessible object carries the window's controls to
// assistive technology (through ATK, which the desktop's bridge serves over AT-SPI).
GtkWidget* NewAccessibleArea();

// The area's source of descriptions (null: none); `window` is the area's GtkWindow, whose
// accessible takes the root's role and name.
void SetAreaAccessibleSource(GtkWidget* area, GtkWidget* window, AccessibleSource* source);
// The area was drawn again: soon a fresh description, with events for what changed.
void AccessibleAreaChanged(GtkWidget* area);
// The keyboard focus moved to the node.
void AccessibleAreaFocus(GtkWidget* area, AccessibleKey key);

}  // namespace Quorl
