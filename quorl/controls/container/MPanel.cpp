/*
 * Hosts child controls in a scrollable content area with one vertical and one horizontal bar kept
 * at the end of the child list. LayoutContent measures the children to size the virtual extent and
 * fits the bars along the right and bottom edges. GetScrollOffset turns the bars' positions into
 * an offset that is applied to mouse points, repaint requests and drawing. Children's rects are in
 * content coordinates and the bars' in host coordinates, so OnControlUpdate and DrawContent
 * translate between them. Bar moves trigger a full repaint, and every message also goes up to the
 * parent.
 */
#include "quorl/controls/container/MPanel.h"

#include <algorithm>
#include <cstdint>

#include "quorl/controls/container/CScrollHorizontal.h"
#include "quorl/controls/container/CScrollVertical.h"
#include "quorl/controls/container/ScrollSpan.h"
#include "quorl/core/ChildList.h"
#include "quorl/core/ControlRegistry.h"
#include "quorl/render/Canvas.h"

namespace Quorl {
namespace {

// True only when the overlap is non-empty, because IntersectRect reports whether its result has
// area.
bool Intersects(const CRect& a, const CRect& b) {
    CRect r;
    return r.IntersectRect(a, b);
}

}  // namespace

MPanel::MPanel(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MControlFont(parent, id, rect, L"", visible, TRUE, TRUE) {
    m_dblClk = 1;
    // Ids 1 and 2 are what OnBaseMessage checks to tell a bar's position notes from a child's.
    m_vbar = static_cast<CScrollVertical*>(AddControl(new CScrollVertical(this, 1, CRect(), TRUE)));
    m_hbar =
        static_cast<CScrollHorizontal*>(AddControl(new CScrollHorizontal(this, 2, CRect(), TRUE)));
}

void MPanel::InitControl(PaintManager* manager) {
    MControlFont::InitControl(manager);
    // Until this runs, OnControlUpdate skips widening a request over the controls drawn above the
    // requester.
    m_initialised = 1;
}

bool MPanel::IsBar(const MControl* c) const {
    return c && (c == m_vbar || c == m_hbar);
}

void MPanel::KeepBarsLast() {
    std::lock_guard guard(m_controlLock);
    // stable_partition moves both bars to the end without reordering the other children, so the
    // bars are met last in every walk and drawn over the content.
    auto bars = std::stable_partition(m_controls.begin(), m_controls.end(),
                                      [&](MControl* c) { return !IsBar(c); });
    (void)bars;
}

// Clears whichever pointer refers to the bar being removed, so IsBar, LayoutContent and scrolling
// no longer use it.
void MPanel::ForgetBar(const MScroll* bar) {
    if (bar == m_vbar) {
        m_vbar = nullptr;
    }
    if (bar == m_hbar) {
        m_hbar = nullptr;
    }
}

void MPanel::SetScrollBarWidth(int thickness) {
    // Held at 1 or more, so a bar's strip never collapses to zero or negative width.
    m_barThickness = std::max(thickness, 1);
}

void MPanel::SetControlRect(CRect rect) {
    m_rect = rect;
    LayoutContent();
}

void MPanel::LayoutContent() {
    // The list is walked under the lock; the bars' repaint requests go up after it is
    // released, so the panel's lock is never held while the window's is taken.
    m_virtualHeight = 0;
    m_virtualWidth = 0;
    {
        std::lock_guard guard(m_controlLock);
        KeepBarsLast();
        for (MControl* child : m_controls) {
            if (!child || IsBar(child)) {
                continue;
            }
            // The furthest child decides, so that no content is out of reach.
            const CRect r = child->GetRect();
            // Measured from the panel's top-left corner: a panel at top 100 with a child ending at
            // 350 gets a virtual height of 250.
            m_virtualHeight = std::max(m_virtualHeight, r.bottom - m_rect.top);
            m_virtualWidth = std::max(m_virtualWidth, r.right - m_rect.left);
        }
    }
    // The bar is repainted only when the new range flips its visibility; otherwise SetRect and the
    // range change stay quiet.
    auto fit = [](MScroll* bar, CRect rect, int virtualLength) {
        if (!bar) {
            return;
        }
        bar->SetRect(rect);
        const BOOL wasShown = bar->IsShown();
        bar->SetScrollMaxRange(virtualLength);
        if (bar->IsShown() != wasShown) {
            bar->UpdateControl(TRUE, TRUE);
        }
    };
    // A strip m_barThickness wide along the right edge, full height; the horizontal strip lies
    // along the bottom, full width, so the two overlap at the corner.
    fit(m_vbar, CRect(m_rect.right - m_barThickness, m_rect.top, m_rect.right, m_rect.bottom),
        m_virtualHeight);
    fit(m_hbar, CRect(m_rect.left, m_rect.bottom - m_barThickness, m_rect.right, m_rect.bottom),
        m_virtualWidth);
}

CPoint MPanel::GetScrollOffset() const {
    if (!m_scrollEnabled) {
        return CPoint(0, 0);
    }
    return CPoint(ScrollOffset(m_hbar, m_virtualWidth, m_rect.Width()),
                  ScrollOffset(m_vbar, m_virtualHeight, m_rect.Height()));
}

BOOL MPanel::OnMousePointChange(CPoint& pt) {
    // Points are shifted only when scrolling is on and the content outgrows the panel in height or
    // width.
    if (!m_scrollEnabled ||
        (m_virtualHeight <= m_rect.Height() && m_virtualWidth <= m_rect.Width())) {
        return 0;
    }
    pt.Offset(GetScrollOffset());
    return 1;
}

void MPanel::SetControlVisible(BOOL visible) {
    m_visible = visible ? 1 : 0;
    SetControlWndVisible(m_visible);
}

void MPanel::SetControlEnabled(BOOL enabled) {
    m_enabled = enabled ? 1 : 0;
    // Chosen under the lock, changed after it: each change asks the window for a repaint.
    std::vector<MControl*> changed;
    {
        std::lock_guard guard(m_controlLock);
        for (MControl* child : m_controls) {
            // Only children whose state differs are collected, so children that already match are
            // not asked to repaint.
            if (child && child->IsEnabled() != m_enabled) {
                changed.push_back(child);
            }
        }
    }
    for (MControl* child : changed) {
        child->SetEnabled(m_enabled);
    }
}

LRESULT MPanel::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return EachChild(m_controlLock, m_controls, [&](MControl* child) {
               // Offered to each child in turn; the result is 1 if some child handled the message,
               // which EachChild reports by returning it.
               return child->OnWindowMessage(msg, wParam, lParam) != 0;
           }) != nullptr;
}

void MPanel::SetUpdate(BOOL update, DWORD backColour) {
    // Scrolled content lies outside the panel's own rect in host coordinates, so every child
    // goes stale with the panel.
    m_update = update ? 1 : 0;
    {
        std::lock_guard guard(m_areaLock);
        for (MControl* c : m_areas) {
            // Areas are marked only where they overlap the panel, but every child is marked,
            // because scrolled children may lie outside the panel's rect.
            if (c && Intersects(c->GetRect(), m_rect)) {
                c->SetUpdate(update, backColour);
            }
        }
    }
    std::lock_guard guard(m_controlLock);
    for (MControl* c : m_controls) {
        if (c) {
            c->SetUpdate(update, backColour);
        }
    }
}

LONG MPanel::OnControlUpdate(CRect rect, BOOL update, MControl* control) {
    if (!control) {
        return 0;
    }
    if (update) {
        // The requester is cleared, since the repaint about to be asked for covers it.
        control->SetUpdate(FALSE, 0);
    }
    const CPoint offset = GetScrollOffset();
    const bool fromBar = IsBar(control);
    // Content rectangles are in content coordinates, the bars' in host coordinates.
    CRect content = fromBar ? CRect() : rect;
    CRect host = fromBar ? rect : CRect();
    CRect requestOnHost = rect;
    if (!fromBar) {
        // Content moves into host coordinates: with offset (0, 40), a content rect from 100 to 130
        // becomes 60 to 90.
        requestOnHost.OffsetRect(-offset.x, -offset.y);
    }
    if (m_initialised) {
        std::lock_guard guard(m_controlLock);
        bool met = false;
        for (MControl* c : m_controls) {
            if (!c) {
                continue;
            }
            // Only controls after the requester in the list, which are drawn over it, are merged
            // in, and each is cleared because the single repaint covers it.
            if (!met) {
                met = c == control;
                continue;
            }
            if (!c->IsVisible()) {
                continue;
            }
            if (IsBar(c)) {
                // Bars are tested against the request in host coordinates, and content children
                // against the raw content rect.
                if (Intersects(c->GetRect(), requestOnHost)) {
                    host |= c->GetRect();
                    c->SetUpdate(FALSE, 0);
                }
            } else if (!fromBar && Intersects(c->GetRect(), rect)) {
                content |= c->GetRect();
                c->SetUpdate(FALSE, 0);
            }
        }
    }
    // The bars' area joins the content area only after the content is shifted into host
    // coordinates.
    CRect dirty = host;
    if (!content.IsRectEmpty()) {
        content.OffsetRect(-offset.x, -offset.y);
        dirty |= content;
    }
    // Nothing outside the panel shows its content.
    CRect clipped;
    // A hidden panel, or a dirty area that misses the panel, asks for nothing and returns 0.
    if (!m_visible || !clipped.IntersectRect(dirty, m_rect)) {
        return 0;
    }
    return RequestRepaint(clipped, FALSE);
}

BOOL MPanel::OnControlScroll(int, UINT direction, CPoint) {
    if (!m_scrollEnabled || !m_vbar || m_virtualHeight <= m_rect.Height()) {
        return 0;
    }
    const int old = m_vbar->GetScrollCurrentPos();
    const int step = m_vbar->GetScrollStep();
    // Widened to 64 bits so that old + step cannot overflow near INT_MAX; direction 1 scrolls
    // down, and any other value scrolls up.
    const std::int64_t wanted =
        direction == 1 ? std::int64_t{old} + step : std::int64_t{old} - step;
    // Clamped to the range 0 through the bar's maximum, with a negative maximum treated as 0: old
    // 10, step 30, scrolling up gives -20 and then 0.
    const int pos = static_cast<int>(
        std::clamp<std::int64_t>(wanted, 0, std::max(m_vbar->GetScrollMaxRange(), 0)));
    m_vbar->SetScrollCurrentPosEx(pos);
    // The content is repainted only when the bar's position actually changed, since the bar may
    // adjust the value it is given.
    if (m_vbar->GetScrollCurrentPos() != old) {
        UpdateControl(TRUE);
    }
    return 1;
}

LONG MPanel::OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    if (code == NOTIFY_POSITION && (id == 1 || id == 2)) {
        // A bar moved: the content shows another part.
        UpdateControl(TRUE);
    }
    // Each note, a bar's included, still reaches the parent.
    return static_cast<LONG>(OnMessage(id, code, wParam, lParam));
}

LRESULT MPanel::OnMessage(UINT id, UINT code, UINT wParam, LONG lParam) {
    return m_parent ? m_parent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

BOOL MPanel::DrawSubControls(Canvas& target, CRect clip) {
    CRect visible;
    if (!visible.IntersectRect(clip, m_rect)) {
        // A clip that misses the panel draws nothing but still reports 1, as does a successful
        // draw.
        return 1;
    }
    DrawContent(target, visible, GetScrollOffset());
    EachChild(m_controlLock, m_controls, [&](MControl* c) {
        if (IsBar(c) && c->IsVisible()) {
            c->Draw(target, visible);
        }
    });
    return 1;
}

void MPanel::DrawContent(Canvas& target, const CRect& visible, CPoint offset) {
    auto drawAll = [&](Canvas& canvas, const CRect& clip) {
        EachChild(m_controlLock, m_controls, [&](MControl* c) {
            if (!IsBar(c) && c->IsVisible()) {
                c->Draw(canvas, clip);
            }
        });
    };
    // Without scrolling, the children draw straight onto the target, clipped to the visible part.
    if (offset.x == 0 && offset.y == 0) {
        target.Save();
        target.IntersectClip(visible);
        drawAll(target, visible);
        target.Restore();
        return;
    }
    CRect source = visible;
    source.OffsetRect(offset.x, offset.y);
    // The scratch bitmap reaches the bottom-right of the scrolled content in host coordinates: a
    // bottom at 300 with a vertical offset of 120 needs a height of 420.
    const int width = m_rect.right + offset.x;
    const int height = m_rect.bottom + offset.y;
    Bitmap* below = target.GetBitmap();
    if (below && width > 0 && height > 0 && width <= Bitmap::kMaxSide &&
        height <= Bitmap::kMaxSide) {
        // Drawn where the children are, on a copy of what lies beneath the panel, so that
        // controls capturing their background find it under their own rect.
        if (m_scratch.Width() != width || m_scratch.Height() != height) {
            m_scratch.Create(width, height);
        }
        // The visible backdrop is copied to where the content lies once scrolled, so children
        // drawn there find the background under their rects.
        m_scratch.CopyFrom(*below, visible, source.left, source.top);
        {
            Canvas content(m_scratch);
            content.IntersectClip(source);
            drawAll(content, source);
        }
        // The finished source rect is copied back, shifted by the offset, onto the visible part of
        // the target.
        target.CopyBitmap(m_scratch, source, visible.left, visible.top);
        return;
    }
    // With no bitmap behind the canvas, or a needed size that is empty or larger than kMaxSide,
    // the canvas is shifted instead and nothing is copied.
    target.Save();
    target.IntersectClip(visible);
    target.Translate(-offset.x, -offset.y);
    drawAll(target, source);
    target.Restore();
}

MControl* MPanel::CreateControl(UINT kind, MObject* parent, const wchar_t* className, UINT id,
                                CRect rect, const wchar_t* text, int flag1, int flag2) {
    // Only the container factory is consulted, so a class name registered for windows alone
    // returns null here.
    MControl* control =
        ControlRegistry::Container().Make(className, parent, id, rect, text, flag1, flag2);
    if (!control) {
        return nullptr;
    }
    // Kind 0 makes an area, and kind 1 a child placed before the bars; any other kind only gets
    // the manager and is handed back without being added.
    if (kind == 0) {
        return AddArea(control);
    }
    if (kind == 1) {
        AddControl(control);
        KeepBarsLast();
        return control;
    }
    control->SetManager(m_manager);
    return control;
}

MControl* MPanel::CreateControl(const wchar_t* className, UINT id, CRect rect, const wchar_t* text,
                                int flag1, int flag2) {
    // Makes an ordinary child owned by this panel.
    return CreateControl(1, this, className, id, rect, text, flag1, flag2);
}

MControl* MPanel::CreateArea(const wchar_t* className, UINT id, CRect rect, const wchar_t* text,
                             int flag1, int flag2) {
    // Makes an area owned by this panel rather than a child.
    return CreateControl(0, this, className, id, rect, text, flag1, flag2);
}

}  // namespace Quorl
