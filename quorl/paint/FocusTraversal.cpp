#include "quorl/paint/FocusTraversal.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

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

// Items in reading order by their rectangles: rows by top, each row left to right.
template <typename T, typename RectOf>
void SortByRows(std::vector<T>& list, RectOf rectOf) {
    std::stable_sort(list.begin(), list.end(),
                     [&](const T& a, const T& b) { return rectOf(a).top < rectOf(b).top; });
    auto rowStart = list.begin();
    while (rowStart != list.end()) {
        const int top = rectOf(*rowStart).top;
        auto rowEnd = std::find_if(rowStart, list.end(),
                                   [&](const T& c) { return rectOf(c).top - top > kRowSlack; });
        std::stable_sort(rowStart, rowEnd,
                         [&](const T& a, const T& b) { return rectOf(a).left < rectOf(b).left; });
        rowStart = rowEnd;
    }
}

// The containers that name their areas: by the ids of the children that draw them, and as
// rectangles where no child draws one.
struct Areas {
    std::vector<UINT> ids;
    std::vector<CRect> rects;
};

std::mutex& AreasLock() {
    static std::mutex lock;
    return lock;
}

std::unordered_map<const MControl*, Areas>& NamedAreas() {
    static std::unordered_map<const MControl*, Areas> areas;
    return areas;
}

void StoreAreas(const MControl* container, const auto& change) {
    std::lock_guard guard(AreasLock());
    Areas& areas = NamedAreas()[container];
    change(areas);
    if (areas.ids.empty() && areas.rects.empty()) {
        NamedAreas().erase(container);
    }
}

// The tab stops whose parts are stops too.
std::unordered_set<const MControl*>& PartsAreStops() {
    static std::unordered_set<const MControl*> controls;
    return controls;
}

bool WalkedInto(MControl* c) {
    if (!c->IsTabStop()) {
        return true;
    }
    std::lock_guard guard(AreasLock());
    return PartsAreStops().count(c) != 0;
}

// The list in reading order. Within a container that names areas, the controls inside an area
// are read together, and the areas (and the controls outside them) in reading order.
std::vector<MControl*> ReadingOrder(std::vector<MControl*> list, const MControl* container) {
    Areas named;
    {
        std::lock_guard guard(AreasLock());
        const auto it = NamedAreas().find(container);
        if (it != NamedAreas().end()) {
            named = it->second;
        }
    }
    // The areas' units first, each with the child that draws it (null for a rectangle).
    std::vector<MControl*> drawnBy;
    struct Unit {
        CRect rect;
        std::vector<MControl*> members;
    };
    std::vector<Unit> units;
    for (MControl* c : list) {
        if (std::find(named.ids.begin(), named.ids.end(), c->GetControlID()) != named.ids.end()) {
            drawnBy.push_back(c);
            units.push_back({c->GetRect(), {}});
        }
    }
    for (const CRect& r : named.rects) {
        drawnBy.push_back(nullptr);
        units.push_back({r, {}});
    }
    const size_t areaCount = units.size();
    for (MControl* c : list) {
        const CRect r = c->GetRect();
        size_t area = 0;
        // A box holds what starts in it; a column what lies mostly in it (a big picture may
        // reach above the column's top).
        auto holds = [&](size_t a) {
            return c != drawnBy[a] && !r.IsRectEmpty() &&
                   units[a].rect.PtInRect(drawnBy[a] ? r.TopLeft() : r.CenterPoint());
        };
        while (area < areaCount && !holds(area)) {
            ++area;
        }
        if (area < areaCount) {
            units[area].members.push_back(c);
        } else {
            units.push_back({r, {c}});
        }
    }
    SortByRows(units, [](const Unit& u) { return u.rect; });
    std::vector<MControl*> out;
    for (Unit& u : units) {
        SortByRows(u.members, [](MControl* c) { return c->GetRect(); });
        out.insert(out.end(), u.members.begin(), u.members.end());
    }
    return out;
}

void Collect(std::recursive_mutex& lock, const std::vector<MControl*>& controls,
             const MControl* container, MControl* keep, std::vector<MControl*>& out) {
    std::vector<MControl*> members;
    {
        std::lock_guard guard(lock);
        for (MControl* c : controls) {
            if (c && (c == keep || ShownAndEnabled(c) || IsAncestorOf(c, keep))) {
                members.push_back(c);
            }
        }
    }
    for (MControl* c : ReadingOrder(std::move(members), container)) {
        if (c == keep || (c->IsTabStop() && ShownAndEnabled(c) && !c->GetRect().IsRectEmpty())) {
            out.push_back(c);
        }
        // A tab stop's children are its parts (a number field's spin buttons): the keys reach
        // them through it, unless it names them stops of their own.
        if ((ShownAndEnabled(c) && WalkedInto(c)) || IsAncestorOf(c, keep)) {
            Collect(c->GetControlLock(), c->GetControls(), c, keep, out);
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
    Collect(lock, controls, nullptr, keep, out);
    return out;
}

void SetReadingAreas(const MControl* container, std::vector<UINT> areaIds) {
    StoreAreas(container, [&](Areas& areas) { areas.ids = std::move(areaIds); });
}

void SetReadingRects(const MControl* container, std::vector<CRect> areaRects) {
    StoreAreas(container, [&](Areas& areas) { areas.rects = std::move(areaRects); });
}

void SetPartsAreStops(const MControl* control, bool partsAreStops) {
    std::lock_guard guard(AreasLock());
    if (partsAreStops) {
        PartsAreStops().insert(control);
    } else {
        PartsAreStops().erase(control);
    }
}

void Forget(const MControl* control) {
    std::lock_guard guard(AreasLock());
    NamedAreas().erase(control);
    PartsAreStops().erase(control);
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
