#include "quorl/paint/FocusTraversal.h"

#include <algorithm>

#include "quorl/core/Color.h"
#include "quorl/core/MControl.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/render/Canvas.h"

namespace Quorl::FocusTraversal {

namespace {

bool IsAncestorOf(MControl* ancestor, MControl* control) {
    for (MControl* c = control ? control->GetParentControl() : nullptr; c;
         c = c->GetParentControl()) {
        if (c == ancestor) {
            return true;
        }
    }
    return false;
}

// Tops closer than this are one row: labels and the boxes beside them are not aligned to
// the pixel.
constexpr int kRowSlack = 6;

// The skin's border of a chosen control (its slider fill and DPI ticks too), so the mark
// reads as part of the theme on every page.
constexpr ARGB kMarkColour = 0xFF88A9BC;

bool ShownAndEnabled(MControl* c) {
    return c && c->IsVisible() && c->IsEnabled();
}

// The list in reading order: rows by top, each row left to right.
std::vector<MControl*> ReadingOrder(std::vector<MControl*> list) {
    std::stable_sort(list.begin(), list.end(),
                     [](MControl* a, MControl* b) { return a->GetRect().top < b->GetRect().top; });
    auto rowStart = list.begin();
    while (rowStart != list.end()) {
        const int top = (*rowStart)->GetRect().top;
        auto rowEnd = std::find_if(rowStart, list.end(), [top](MControl* c) {
            return c->GetRect().top - top > kRowSlack;
        });
        std::stable_sort(rowStart, rowEnd, [](MControl* a, MControl* b) {
            return a->GetRect().left < b->GetRect().left;
        });
        rowStart = rowEnd;
    }
    return list;
}

void Collect(std::recursive_mutex& lock, const std::vector<MControl*>& controls, MControl* keep,
             std::vector<MControl*>& out) {
    std::vector<MControl*> members;
    {
        std::lock_guard guard(lock);
        for (MControl* c : controls) {
            if (c && (c == keep || ShownAndEnabled(c) || IsAncestorOf(c, keep))) {
                members.push_back(c);
            }
        }
    }
    for (MControl* c : ReadingOrder(std::move(members))) {
        if (c == keep || (c->IsTabStop() && ShownAndEnabled(c) && !c->GetRect().IsRectEmpty())) {
            out.push_back(c);
        }
        // A tab stop's children are its parts (a number field's spin buttons): the keys reach
        // them through it.
        if ((ShownAndEnabled(c) && !c->IsTabStop()) || IsAncestorOf(c, keep)) {
            Collect(c->GetControlLock(), c->GetControls(), keep, out);
        }
    }
}

}  // namespace

bool CanTakeFocus(MControl* control) {
    // A control without a place on the window (not laid out) is not there for a person.
    if (!control || !control->IsTabStop() || control->GetRect().IsRectEmpty()) {
        return false;
    }
    for (MControl* c = control; c; c = c->GetParentControl()) {
        if (!ShownAndEnabled(c)) {
            return false;
        }
    }
    return control->GetManager() != nullptr;
}

std::vector<MControl*> Order(std::recursive_mutex& lock, const std::vector<MControl*>& controls,
                             MControl* keep) {
    std::vector<MControl*> out;
    Collect(lock, controls, keep, out);
    return out;
}

MControl* Step(std::recursive_mutex& lock, const std::vector<MControl*>& controls,
               MControl* current, bool forward) {
    std::vector<MControl*> order = Order(lock, controls, current);
    if (!forward) {
        std::reverse(order.begin(), order.end());
    }
    auto it = std::find(order.begin(), order.end(), current);
    if (it != order.end()) {
        for (auto next = it + 1; next != order.end(); ++next) {
            if (CanTakeFocus(*next)) {
                return *next;
            }
        }
    }
    for (MControl* c : order) {
        if (c != current && CanTakeFocus(c)) {
            return c;
        }
    }
    return current && CanTakeFocus(current) ? current : nullptr;
}

KeyMove MoveFor(UINT key, bool shift, bool ctrl, bool alt) {
    if (key != static_cast<UINT>(VK_TAB) || alt) {
        return KeyMove::None;
    }
    if (ctrl) {
        return shift ? KeyMove::PreviousPage : KeyMove::NextPage;
    }
    return shift ? KeyMove::Previous : KeyMove::Next;
}

void DrawMark(Canvas& canvas, CRect control, CRect client) {
    CRect mark = control;
    mark.InflateRect(2, 2);
    CRect inside = client;
    inside.DeflateRect(1, 1);
    CRect shown;
    if (!shown.IntersectRect(mark, inside)) {
        return;
    }
    canvas.DrawRectangle(shown, Color(kMarkColour), 1.0f);
}

}  // namespace Quorl::FocusTraversal
