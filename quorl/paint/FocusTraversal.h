#pragma once

#include <mutex>
#include <vector>

#include "quorl/core/BaseTypes.h"
#include "quorl/core/Geometry.h"

namespace Quorl {

class Canvas;
class MControl;

// Where the keyboard focus goes: the window's controls that take it, in reading order, and
// the step Tab and Shift+Tab make through them. Containers are walked into, tab stops are not
// (their children are their parts); a hidden or disabled control, or one inside a hidden
// container, is skipped with everything below it.
namespace FocusTraversal {

// A person can give the control the focus now: a tab stop with a place on the window, enabled
// and shown, inside shown and enabled containers.
bool CanTakeFocus(MControl* control);

// The controls that can take the focus, top to bottom and left to right within each
// container (controls whose tops lie a few pixels apart count as one row). keep is listed
// where it stands even when it cannot take the focus, so that a step can start from it.
std::vector<MControl*> Order(std::recursive_mutex& lock, const std::vector<MControl*>& controls,
                             MControl* keep = nullptr);

// A container whose page is drawn as boxes names the children that draw them (by id): the
// controls lying in a box (by their top left corner) are read together, box after box in
// reading order, so that a column is read before the next. None (an empty list) undoes it.
// The container is only a key here, forgotten when it goes away.
void SetReadingAreas(const MControl* container, std::vector<UINT> areaIds);
// The same for areas no child draws (columns under headings): rectangles on the window, set
// again whenever the container is laid out, each holding the controls whose middle lies in it.
// They count after the areas named by id.
void SetReadingRects(const MControl* container, std::vector<CRect> areaRects);

// A tab stop whose parts are stops of their own (a DPI level's check box and steps, which
// its keys do not reach): Tab goes to it, then to them. The control is only a key here, undone
// with false (as its destructor must).
void SetPartsAreStops(const MControl* control, bool partsAreStops);
// Drops what a control going away said of its areas and parts, so that a control later made
// at the same address does not inherit them.
void Forget(const MControl* control);

// The control after (or before) current in the order, wrapping around; the first (or last)
// when current is not in it; null when none can take the focus.
MControl* Step(std::recursive_mutex& lock, const std::vector<MControl*>& controls,
               MControl* current, bool forward);

// What a key does to the focus before any control sees it.
enum class KeyMove {
    None,
    Next,          // Tab
    Previous,      // Shift+Tab
    NextPage,      // Ctrl+Tab
    PreviousPage,  // Ctrl+Shift+Tab
};
KeyMove MoveFor(UINT key, bool shift, bool ctrl, bool alt);

// The mark around the focused control: a line in the skin's chosen-border colour, just
// outside the control and inside the window.
void DrawMark(Canvas& canvas, CRect control, CRect client);

}  // namespace FocusTraversal

}  // namespace Quorl
