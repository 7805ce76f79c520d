/*
 * Implements a windowless control tree. Each MControl holds two child lists, areas and controls,
 * and each list is guarded by its own recursive lock. Drawing, repaints and pointer, wheel, key
 * and timer input all pass down through these lists. Drawing goes areas first, then the control
 * itself, then its controls. Input goes to the tracked mouse child when one is set, else to the
 * control's own handler and then its controls. Repaints travel up through the parent's
 * OnControlUpdate, and host services (cursor, tooltip, focus, timers, invalidation) are used only
 * when a host is set.
 */
#include "quorl/core/MControl.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "quorl/core/ChildList.h"
#include "quorl/core/ControlHost.h"
#include "quorl/platform/Messages.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/TextFit.h"

namespace Quorl {

const wchar_t CURSOR_ARROW[] = L"arrow";
const wchar_t CURSOR_WAIT[] = L"wait";
const wchar_t CURSOR_CROSS[] = L"cross";
const wchar_t CURSOR_SIZEWE[] = L"sizewe";
const wchar_t CURSOR_SIZENS[] = L"sizens";
const wchar_t CURSOR_HAND[] = L"hand";
const wchar_t CURSOR_HELP[] = L"help";

// True only when both names are non-null and equal as strings; a null argument or a null own class
// name answers false.
BOOL MObject::IsClass(const wchar_t* name) {
    const wchar_t* own = GetClassNameW();
    return name && own && std::wcscmp(own, name) == 0;
}

LONG MObject::OnBaseMessage(UINT, UINT, UINT, LONG) {
    return 0;
}

LONG MObject::OnControlUpdate(CRect, BOOL, MControl*) {
    return 0;
}

namespace {

// True when the rects overlap, as IntersectRect reports; the intersection itself is thrown away.
bool Intersects(const CRect& a, const CRect& b) {
    CRect r;
    return r.IntersectRect(a, b);
}

// For the walks that only go down the tree (collecting, marking stale), also from the worker's
// repaint requests: the locks are then always taken parent before child, and the lock keeps a
// child from being deleted while the walk is in it.
template <typename F>
void EachChildLocked(std::recursive_mutex& lock, std::vector<MControl*>& list, F&& f) {
    std::lock_guard guard(lock);
    for (MControl* child : list) {
        if (child) {
            f(child);
        }
    }
}

// The child that takes the pointer's input is kept under the control list's lock; the lock
// is not held while that child is called.
MControl* ReadMouseChild(std::recursive_mutex& lock, MControl* const& slot) {
    std::lock_guard guard(lock);
    return slot;
}

MControl* SetMouseChild(std::recursive_mutex& lock, MControl*& slot, MControl* child) {
    std::lock_guard guard(lock);
    return std::exchange(slot, child);
}

}  // namespace

// Pre-order: this control first, then each area's subtree, then each control's subtree, each list
// walked under its own lock.
void MControl::CollectTree(std::vector<MControl*>& out) {
    out.push_back(this);
    EachChildLocked(m_areaLock, m_areas, [&](MControl* c) { c->CollectTree(out); });
    EachChildLocked(m_controlLock, m_controls, [&](MControl* c) { c->CollectTree(out); });
}

void MControl::DeleteControl(MControl* control) {
    if (!control) {
        return;
    }
    // Unregister the whole subtree first (no list lock held): the animation thread may be
    // about to tick one of them, and must not meet a half-destroyed object.
    std::vector<MControl*> tree;
    control->CollectTree(tree);
    for (MControl* c : tree) {
        if (ControlHost* host = c->GetHost()) {
            host->ForgetControl(c);
        }
    }
    // Deleting runs the destructor, which forgets the control from its host once more and deletes
    // its own children through RemoveAllControl.
    delete control;
}

MControl::MControl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled, BOOL response)
    : m_parent(parent),
      m_id(id),
      m_rect(rect),
      m_visible(visible ? 1 : 0),
      m_enabled(enabled ? 1 : 0),
      m_response(response ? 1 : 0) {}

MControl::~MControl() {
    if (m_host) {
        m_host->ForgetControl(this, false);
    }
    // Children are deleted through the same unregister-then-delete path as RemoveControl.
    MControl::RemoveAllControl();
    // Names the same control that Draw sets as text owner around DrawControl.
    ForgetTextOwner(this);
}

// A hidden control contains no point, so press selection and move routing pass over it.
BOOL MControl::PtInRect(CPoint pt) {
    return m_visible && m_rect.PtInRect(pt);
}

BOOL MControl::DrawSubControls(Canvas& target, CRect clip) {
    EachChild(m_controlLock, m_controls, [&](MControl* c) {
        if (c->IsVisible()) {
            c->Draw(target, clip);
        }
    });
    return 1;
}

void MControl::SetUpdate(BOOL update, DWORD backColour) {
    m_update = update ? 1 : 0;
    auto pass = [&](MControl* c) {
        // The flag goes only to children whose rect overlaps this control's, areas first, then
        // controls.
        if (Intersects(c->GetRect(), m_rect)) {
            c->SetUpdate(update, backColour);
        }
    };
    EachChildLocked(m_areaLock, m_areas, pass);
    EachChildLocked(m_controlLock, m_controls, pass);
}

BOOL MControl::SetControlFocus(BOOL focus) {
    m_focused = focus ? 1 : 0;
    // Clearing focus clears it in each focused child, which clears its own focused children in
    // turn, so the whole chain below loses it. Setting focus leaves children untouched, and the
    // answer is always 0.
    if (!focus) {
        EachChild(m_controlLock, m_controls, [](MControl* c) {
            if (c->IsFocused()) {
                c->SetControlFocus(0);
            }
        });
    }
    return 0;
}

BOOL MControl::OnControlSetCursor(UINT, CPoint pt) {
    // All three are needed: a cursor chosen with SetCursorEx, the point inside the rect, and a
    // host to set it on.
    if (!m_cursor || !m_rect.PtInRect(pt) || !m_host) {
        return 0;
    }
    m_host->SetCursorByName(m_cursor);
    return 1;
}

BOOL MControl::OnControlKeyDown(UINT key, UINT, UINT modifier) {
    // Matches only when a hot key is set and both key and modifier are equal; with m_hotKey 'S'
    // and a Ctrl modifier, a plain 'S' answers 0.
    return m_hotKey != 0 && m_hotKey == key && modifier == m_hotKeyModifier;
}

void MControl::InvalidateRect(const RECT*, BOOL) {
    if (m_host) {
        // Both arguments are ignored: the whole rect is invalidated, without erasing.
        m_host->InvalidateRect(m_rect, FALSE);
    }
}

LONG MControl::RequestRepaint(CRect rect, BOOL update) {
    // Repaints go up through the parent; with no parent, or a parent keeping the MObject default,
    // the answer is 0.
    return m_parent ? m_parent->OnControlUpdate(rect, update, this) : 0;
}

void MControl::SetRect(CRect rect) {
    // The old rect is kept so that old | rect covers both where the control was and where it is
    // now.
    const CRect old = m_rect;
    SetControlRect(rect);
    if (m_visible) {
        RequestRepaint(old | rect, TRUE);
    }
}

void MControl::SetRect(int x, int y, int width, int height) {
    // Width and height become the right and bottom edges: (10, 20, 30, 40) gives the rect from
    // (10,20) to (40,60).
    SetRect(CRect(x, y, x + width, y + height));
}

void MControl::SetVisible(BOOL visible) {
    SetVisible(visible, TRUE);
}

void MControl::SetVisible(BOOL visible, BOOL notifyParent) {
    // Normalised to 0 or 1 first, so SetVisible(2) on a visible control counts as no change and
    // does nothing.
    visible = visible ? 1 : 0;
    if (visible == m_visible) {
        return;
    }
    SetControlVisible(visible);
    // With notifyParent false the state still changes, but no repaint is asked for.
    if (notifyParent) {
        RequestRepaint(m_rect, TRUE);
    }
}

BOOL MControl::IsParentVisible() {
    // A control not yet attached to anything counts as not shown.
    if (!m_parent) {
        return 0;
    }
    auto* control = dynamic_cast<MControl*>(m_parent);
    if (!control) {
        // The host window (a dialog, a pop-up or a menu).
        return 1;
    }
    // Visible only when every control ancestor up to the first non-control parent is visible.
    return control->IsVisible() && control->IsParentVisible();
}

void MControl::SetEnabled(BOOL enabled) {
    // Same normalising as SetVisible: any nonzero value counts as 1.
    enabled = enabled ? 1 : 0;
    if (enabled == m_enabled) {
        return;
    }
    SetControlEnabled(enabled);
    if (m_visible) {
        RequestRepaint(m_rect, TRUE);
    }
}

BOOL MControl::SetCursorEx(const wchar_t* name) {
    static const wchar_t* const known[] = {CURSOR_ARROW,  CURSOR_WAIT, CURSOR_CROSS, CURSOR_SIZEWE,
                                           CURSOR_SIZENS, CURSOR_HAND, CURSOR_HELP};
    for (const wchar_t* k : known) {
        // Pointers are compared, not text. Only the CURSOR_* arrays themselves are taken, so
        // another buffer holding the same letters answers 0 and leaves m_cursor as it was.
        if (name == k) {
            m_cursor = k;
            return 1;
        }
    }
    return 0;
}

void MControl::SetTooltip(const CString& text, CRect rect) {
    if (!m_host) {
        return;
    }
    m_host->SetTooltip(text, rect);
    // The tooltip is tagged with this control's id, the id OnMouseMove compares before setting a
    // tooltip again.
    m_host->SetTooltipCtrlID(static_cast<int>(m_id));
}

void MControl::ClearTooltip() {
    if (m_host) {
        m_host->ClearTooltip();
    }
}

MControl* MControl::FindControlIn(std::recursive_mutex& lock, const std::vector<MControl*>& list,
                                  UINT id) {
    MControl* found = nullptr;
    EachChild(lock, list, [&](MControl* c) {
        // A direct match wins over the child's own subtree, which GetControl searches controls
        // first, then areas; the lambda reports a match by returning true.
        found = c->GetControlID() == id ? c : c->GetControl(id);
        return found != nullptr;
    });
    return found;
}

MControl* MControl::GetControl(UINT id) {
    if (MControl* found = MControl::FindControlIn(m_controlLock, m_controls, id)) {
        return found;
    }
    // Areas are searched only when no control matches, so an id found in both lists resolves to
    // the control.
    return MControl::FindControlIn(m_areaLock, m_areas, id);
}

MControl* MControl::AddControl(MControl* child) {
    if (!child) {
        return nullptr;
    }
    // Parent and manager are set before the child enters the list. Pushing at the end puts it on
    // top for drawing and press selection.
    child->SetParent(this);
    child->m_parentControl = this;
    child->SetManager(m_manager);
    std::lock_guard guard(m_controlLock);
    m_controls.push_back(child);
    return child;
}

MControl* MControl::AddArea(MControl* child) {
    if (!child) {
        return nullptr;
    }
    child->SetParent(this);
    child->m_parentControl = this;
    child->SetManager(m_manager);
    std::lock_guard guard(m_areaLock);
    m_areas.push_back(child);
    return child;
}

void MControl::ForgetChild(MControl* child) {
    std::lock_guard guard(m_controlLock);
    // Only the mouse-child pointer is cleared; the child stays in the list.
    if (m_mouseChild == child) {
        m_mouseChild = nullptr;
    }
}

BOOL MControl::RemoveControl(MControl* child) {
    if (!child) {
        return 0;
    }
    {
        std::lock_guard guard(m_controlLock);
        auto it = std::find(m_controls.begin(), m_controls.end(), child);
        // A child not in the control list, an area included, is neither removed nor deleted, and
        // the answer is 0.
        if (it == m_controls.end()) {
            return 0;
        }
        m_controls.erase(it);
        // Cleared under the same lock, so input routing cannot pick up the child that is about to
        // be deleted.
        if (m_mouseChild == child) {
            m_mouseChild = nullptr;
        }
    }
    DeleteControl(child);
    return 1;
}

void MControl::RemoveAllControl() {
    // Children are taken out under the locks and deleted outside them, so that the animation
    // thread never waits on a list lock held across a destructor.
    std::vector<MControl*> doomed;
    {
        std::lock_guard guard(m_controlLock);
        // Swapping empties the list in one step. Areas are appended after controls, so controls
        // are deleted first.
        doomed.swap(m_controls);
        m_mouseChild = nullptr;
    }
    {
        std::lock_guard guard(m_areaLock);
        doomed.insert(doomed.end(), m_areas.begin(), m_areas.end());
        m_areas.clear();
    }
    for (MControl* child : doomed) {
        DeleteControl(child);
    }
}

void MControl::AddMTimer() {
    // Without a host the call does nothing.
    if (m_host) {
        m_host->AddMTimer(this);
    }
}

LONG MControl::SendMessageW(UINT code, UINT wParam, LONG lParam) {
    // The parent receives this control's id along with the message, so one handler can tell its
    // children apart.
    return m_parent ? m_parent->OnBaseMessage(m_id, code, wParam, lParam) : 0;
}

void MControl::UpdateControl(BOOL update, BOOL force) {
    // force asks for the repaint even while the control is hidden.
    if (m_visible || force) {
        RequestRepaint(m_rect, update);
    }
}

void MControl::UpdateControl(CRect rect, BOOL force, BOOL update) {
    if (m_visible || force) {
        RequestRepaint(rect, update);
    }
}

void MControl::UpdateAControl(BOOL keepAnimation, BOOL force) {
    if (m_visible || force) {
        // keepAnimation TRUE sets m_animate to 0 and FALSE sets it to 1; either way the repaint
        // goes up with update FALSE.
        m_animate = keepAnimation ? 0 : 1;
        RequestRepaint(m_rect, FALSE);
    }
}

void MControl::UpdateMemDC(Canvas&, int width, int height) {
    m_update = 1;
    // Recreated only when the size differs or the bitmap is not valid, so a same-size call keeps
    // its contents. UpdateAnimateDC below recreates its bitmap on every call.
    if (m_memBitmap.Width() != width || m_memBitmap.Height() != height || !m_memBitmap.IsValid()) {
        m_memBitmap.Create(width, height);
    }
}

void MControl::UpdateAnimateDC(Canvas&, int width, int height) {
    m_animate = 1;
    m_animateBitmap.Create(width, height);
}

void MControl::Draw(Canvas& target, CRect clip) {
    if (!m_visible) {
        return;
    }
    CRect visible;
    // Nothing is drawn when the rect misses the clip entirely.
    if (!visible.IntersectRect(m_rect, clip)) {
        return;
    }
    EachChild(m_areaLock, m_areas, [&](MControl* area) {
        // Only areas overlapping this control's rect are drawn, and each still gets the full clip.
        if (Intersects(area->GetRect(), m_rect)) {
            area->Draw(target, clip);
        }
    });
    {
        ScopedTextOwner owner(this);
        DrawControl(target, clip);
    }
    DrawSubControls(target, clip);
}

CPoint MControl::ChildPoint(MControl* child, CPoint original, CPoint translated) {
    const UINT id = child->GetControlID();
    // Children with id 1 or 2 get the point as it was before OnMousePointChange; all others get
    // the translated one.
    return (id == 1 || id == 2) ? original : translated;
}

void MControl::TakeFocus() {
    if (m_host) {
        m_host->SetFocusControl(this);
    }
}

BOOL MControl::OnMouseMove(UINT flags, CPoint pt) {
    if (!m_visible || !m_response) {
        return 0;
    }
    const CPoint original = pt;
    OnMousePointChange(pt);

    if (MControl* child = ReadMouseChild(m_controlLock, m_mouseChild)) {
        const CPoint cp = ChildPoint(child, original, pt);
        // The current mouse child keeps the move while the pointer is over it and it accepts. It
        // also keeps it while a press that began inside this control is held, so a drag stays with
        // the child that took the press.
        if ((child->PtInRect(cp) && child->OnCheckMouseResponse(flags, cp)) || m_pressedInside) {
            return child->OnMouseMove(flags, cp);
        }
    }
    // hadChild records that a child was left, so the final answer is 1 even when no child takes
    // the move now.
    const bool hadChild = SetMouseChild(m_controlLock, m_mouseChild, nullptr) != nullptr;

    const bool inside = m_rect.PtInRect(original) != 0;
    // A text of the control drawn cut with an ellipsis is shown whole there.
    const CString tooltip = inside ? TooltipWithCutTexts(this, m_tooltip) : CString();
    if (!tooltip.IsEmpty() && OnCheckMouseResponse(flags, original) && m_host &&
        m_host->GetTooltipCtrlID() != static_cast<int>(m_id)) {
        m_host->SetTooltip(tooltip, m_rect);
        m_host->SetTooltipCtrlID(static_cast<int>(m_id));
    }

    OnControlSetCursor(flags, original);
    BOOL result = OnControlMouseMove(flags, original);
    if (m_trackInside) {
        // m_mouseOutside follows the pointer only for controls that track it.
        m_mouseOutside = inside ? 0 : 1;
    }
    if (m_pressedInside) {
        // While a press that started inside is held, children are not offered the move.
        return result;
    }

    // A handler may remove controls, itself included: only members still there are kept.
    EachChild(m_controlLock, m_controls, [&](MControl* child) {
        const CPoint cp = ChildPoint(child, original, pt);
        const BOOL moved = child->OnMouseMove(flags, cp);
        // A child becomes the mouse child only if it handled the move, is still listed after its
        // handler ran, and contains the point; when several qualify, the last in the list wins.
        if (moved && IsStillChild(m_controlLock, m_controls, child) && child->PtInRect(cp)) {
            SetMouseChild(m_controlLock, m_mouseChild, child);
            result = 1;
        }
    });
    return (ReadMouseChild(m_controlLock, m_mouseChild) || hadChild) ? 1 : result;
}

BOOL MControl::RoutePress(UINT flags, CPoint pt, ButtonHandler childPress, ButtonHandler ownPress) {
    if (!m_visible || !m_response) {
        return 0;
    }
    const CPoint original = pt;
    OnMousePointChange(pt);
    // Stays set until a release or double click clears it; OnMouseMove uses it to keep moves with
    // the pressed child.
    m_pressedInside = m_rect.PtInRect(original) ? 1 : 0;
    EachChild(m_controlLock, m_controls, [&](MControl* child) {
        // Each qualifying child overwrites the previous choice, so the last in list order, the one
        // drawn on top, takes the press.
        if (child->PtInRect(ChildPoint(child, original, pt)) && child->IsEnabled() &&
            child->GetRresponse()) {
            SetMouseChild(m_controlLock, m_mouseChild, child);
        }
    });
    if (MControl* child = ReadMouseChild(m_controlLock, m_mouseChild)) {
        return (child->*childPress)(flags, ChildPoint(child, original, pt));
    }
    // With no child to take the press, this control takes focus before its own handler runs.
    TakeFocus();
    return (this->*ownPress)(flags, original);
}

BOOL MControl::RouteRelease(UINT flags, CPoint pt, ButtonHandler childRelease,
                            ButtonHandler ownRelease) {
    // Cleared first, which ends the move capture in OnMouseMove.
    m_pressedInside = 0;
    const CPoint original = pt;
    OnMousePointChange(pt);
    // The release goes to the mouse child chosen at the press, even after the pointer has left it.
    if (MControl* child = ReadMouseChild(m_controlLock, m_mouseChild)) {
        return (child->*childRelease)(flags, ChildPoint(child, original, pt));
    }
    return (this->*ownRelease)(flags, original);
}

BOOL MControl::OnLButtonDown(UINT flags, CPoint pt) {
    return RoutePress(flags, pt, &MControl::OnLButtonDown, &MControl::OnControlLButtonDown);
}

BOOL MControl::OnLButtonUp(UINT flags, CPoint pt) {
    return RouteRelease(flags, pt, &MControl::OnLButtonUp, &MControl::OnControlLButtonUp);
}

BOOL MControl::DoAccessibleAction(int item) {
    // Only a negative item, the control's own default action, is carried out, and only while
    // visible and enabled; items 0 and above answer 0.
    if (item >= 0 || !m_visible || !m_enabled) {
        return 0;
    }
    // A rect from (10,10) to (50,30) is clicked at (30,20), through the same routing as a pointer
    // click.
    return ClickAt(m_rect.CenterPoint());
}

BOOL MControl::ClickAt(CPoint pt) {
    OnLButtonDown(MK_LBUTTON, pt);
    // The down carries MK_LBUTTON and the up carries no flags; the answer is the release's.
    return OnLButtonUp(0, pt);
}

BOOL MControl::RouteDoubleClick(UINT flags, CPoint pt, bool left) {
    const ButtonHandler childDblClk =
        left ? &MControl::OnLButtonDblClk : &MControl::OnRButtonDblClk;
    const ButtonHandler childPress = left ? &MControl::OnLButtonDown : &MControl::OnRButtonDown;
    m_pressedInside = 0;
    const CPoint original = pt;
    OnMousePointChange(pt);
    if (MControl* child = ReadMouseChild(m_controlLock, m_mouseChild)) {
        const CPoint cp = ChildPoint(child, original, pt);
        BOOL handled = (child->*childDblClk)(flags, cp);
        // A child that does not take double clicks gets the second click as a plain press when its
        // double-click handler declines it.
        if (!handled && !child->GetDblClk()) {
            handled = (child->*childPress)(flags, cp);
        }
        return handled;
    }
    // Without m_dblClk this control treats a double click as another press of that button.
    if (!m_dblClk) {
        return left ? OnControlLButtonDown(flags, original) : OnControlRButtonDown(flags, original);
    }
    if (!left) {
        return OnControlRButtonDblClk(flags, original);
    }
    if (m_notifyDblClk && m_rect.PtInRect(original)) {
        // MAKELPARAM packs x into the low word and y into the high word. The parent is told only
        // when the point is inside the rect, before the own handler runs.
        SendMessageW(NOTIFY_DBLCLK, flags, static_cast<LONG>(MAKELPARAM(original.x, original.y)));
    }
    return OnControlLButtonDblClk(flags, original);
}

BOOL MControl::OnLButtonDblClk(UINT flags, CPoint pt) {
    return RouteDoubleClick(flags, pt, true);
}

BOOL MControl::OnRButtonDown(UINT flags, CPoint pt) {
    return RoutePress(flags, pt, &MControl::OnRButtonDown, &MControl::OnControlRButtonDown);
}

BOOL MControl::OnRButtonUp(UINT flags, CPoint pt) {
    return RouteRelease(flags, pt, &MControl::OnRButtonUp, &MControl::OnControlRButtonUp);
}

BOOL MControl::OnRButtonDblClk(UINT flags, CPoint pt) {
    return RouteDoubleClick(flags, pt, false);
}

BOOL MControl::OnScroll(int bar, UINT direction, CPoint pt) {
    if (!m_visible || !m_response || !m_enabled) {
        return 0;
    }
    if (MControl* child = ReadMouseChild(m_controlLock, m_mouseChild)) {
        // The current mouse child gets the first try while the pointer is still over it and it
        // accepts input.
        if (child->PtInRect(pt) && child->OnCheckMouseResponse(0, pt) &&
            child->OnScroll(bar, direction, pt)) {
            return 1;
        }
    }
    // Outside the rect, neither this control nor its other children are offered the wheel.
    if (!m_rect.PtInRect(pt)) {
        return 0;
    }
    if (OnControlScroll(bar, direction, pt)) {
        return 1;
    }
    // Last resort: the answer is 1 when a child under the point handles the wheel.
    return EachChild(m_controlLock, m_controls, [&](MControl* child) {
               return child->PtInRect(pt) && child->OnScroll(bar, direction, pt);
           }) != nullptr;
}

BOOL MControl::OnKeyDown(UINT key, UINT repeat, UINT modifier) {
    if (!m_visible || !m_response) {
        return 0;
    }
    MControl* current = this;
    // Follows the focus chain down, from each control to its focused child, for as long as that
    // child is visible and responsive.
    for (;;) {
        MControl* focusedChild = EachChild(current->m_controlLock, current->m_controls,
                                           [](MControl* child) { return child->IsFocused() != 0; });
        if (!focusedChild || !focusedChild->IsVisible() || !focusedChild->GetRresponse()) {
            break;
        }
        current = focusedChild;
    }

    BOOL handled = 0;
    // At the deepest control reached, the mouse child gets the key first, then that control's own
    // handler, then its children.
    if (MControl* mouseChild = ReadMouseChild(current->m_controlLock, current->m_mouseChild);
        mouseChild && mouseChild->OnKeyDown(key, repeat, modifier)) {
        handled = 1;
    } else if (current->OnControlKeyDown(key, repeat, modifier)) {
        handled = 1;
    } else {
        handled = EachChild(current->m_controlLock, current->m_controls, [&](MControl* child) {
                      return child->OnKeyDown(key, repeat, modifier) != 0;
                  }) != nullptr;
    }
    // The parent is told of every key reaching a control that asks for it, whether handled or not.
    if (current->m_notifyKey) {
        current->SendMessageW(NOTIFY_KEY, key, static_cast<LONG>(modifier));
    }
    return handled;
}

BOOL MControl::OnTimer() {
    // Own timer work runs first. Children are ticked only when they run timers and are visible,
    // and the answer is 1 if any of them reported something.
    BOOL result = OnControlTimer();
    EachChild(m_controlLock, m_controls, [&](MControl* child) {
        if (child->IsRunTimer() && child->IsVisible() && child->OnTimer()) {
            result = 1;
        }
    });
    return result;
}

}  // namespace Quorl
