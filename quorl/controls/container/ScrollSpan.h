#pragma once

namespace Quorl {

class MScroll;

// How far a bar's position moves a content of virtualLength shown in visibleLength: the
// hidden part times position / maximum.
int ScrollOffset(const MScroll* bar, int virtualLength, int visibleLength);

// Moves the bar the least that brings the content span [top, bottom) into view, the top
// first when the span is longer than the view; whether the bar moved.
bool ScrollSpanIntoView(MScroll* bar, int virtualLength, int visibleLength, int top, int bottom);

}  // namespace Quorl
