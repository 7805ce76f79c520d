#pragma once

#include <functional>

#include "quorl/core/BaseTypes.h"
#include "quorl/core/CString.h"
#include "quorl/core/Geometry.h"

namespace Quorl {

// A text that does not fit its rectangle at its font's size is drawn smaller, down to the
// smallest size its font allows; if it still does not fit, it ends in an ellipsis at that
// size. Single-line texts must fit the width, wrapped ones the height as well.

// The smallest size a font of that pixel size may shrink to when nobody chose one: three
// quarters of it, not below 9 pixels, which stays readable for every script.
int DefaultMinTextSize(int size);

struct TextFit {
    int size = 0;             // the pixel size drawn
    UINT format = 0;          // the DT_* flags drawn, an ellipsis added where needed
    bool shrunk = false;      // smaller than asked for
    bool ellipsised = false;  // cut with an ellipsis at the smallest size
};

// measure(size, format) answers the laid-out size of the text at that pixel size, wrapped at
// the rectangle's width where the format wraps.
using TextMeasure = std::function<CSize(int size, UINT format)>;
TextFit FitText(const CRect& rect, int size, int minSize, UINT format, const TextMeasure& measure);

// The control drawing on this thread while a ScopedTextOwner lives (any object, by its address;
// nests). The texts it draws cut with an ellipsis are remembered for it, so that it can show
// them whole elsewhere (a control: in its tooltip), until it draws them whole again or is
// forgotten.
class ScopedTextOwner {
public:
    explicit ScopedTextOwner(const void* owner);
    ~ScopedTextOwner();
    ScopedTextOwner(const ScopedTextOwner&) = delete;
    ScopedTextOwner& operator=(const ScopedTextOwner&) = delete;

    static const void* Current();

private:
    const void* m_previous;
};

void NoteTextFit(const void* owner, const CString& text, bool ellipsised);
bool IsTextCut(const void* owner, const CString& text);
void ForgetTextOwner(const void* owner);
// The tooltip with the owner's cut texts before it, one a line.
CString TooltipWithCutTexts(const void* owner, const CString& tooltip);

// For tests: every text drawn, with its owner and what fitting it took.
struct TextDraw {
    CString text;
    CRect rect;  // where it was asked to go
    CRect clip;  // the canvas's clip then
    int requestedSize = 0;
    int minSize = 0;
    TextFit fit;
    CSize laidOut;  // its size as drawn (ellipsis included)
    const void* owner = nullptr;
};
using TextDrawObserver = std::function<void(const TextDraw&)>;
// Set while a test watches; called on the drawing thread. An empty function stops it.
void SetTextDrawObserver(TextDrawObserver observer);
void ReportTextDraw(const TextDraw& draw);
bool IsTextDrawObserved();

}  // namespace Quorl
