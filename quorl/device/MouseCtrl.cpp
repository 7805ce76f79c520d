/*
 * Draws and hit-tests a set of labelled points: each item gets a 1-pixel leader line between its
 * two points, a dot of 4·scale at one end and a skinned label box with its name at the other. The
 * item vector is guarded by m_itemLock, so AddItem, DeleteAllItems and SetItemText can run on any
 * thread and hand the repaint to m_repaint, while hover and selection are atomics. DrawControl
 * writes each item's label rectangle, and the mouse handlers, tooltips and accessibility calls
 * work from those stored rectangles, so nothing is hit before the first draw. A press selects the
 * hovered item and notifies 1; a release notifies 2 only after a press that landed on an item.
 */
#include "quorl/device/MouseCtrl.h"

#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

namespace {
constexpr ARGB kIdle = 0xFF3F556D;
constexpr ARGB kActive = 0xFFFFFFFF;

int Scaled(int v, float s) {
    // Truncates toward zero after scaling: 13 at scale 1.5 gives 19, not 20.
    return static_cast<int>(v * s);
}
}  // namespace

MouseCtrl::MouseCtrl(MObject* parent, UINT id, CRect rect, BOOL visible)
    : MPanel(parent, id, rect, visible), m_repaint(rect) {
    SetScrollEnabled(FALSE);
    m_dblClk = 0;
    m_stateCount = 2;
    m_fontSize = 12;
}

void MouseCtrl::SetControlRect(CRect rect) {
    MPanel::SetControlRect(rect);
    m_repaint.SetRect(rect);
}

CRect MouseCtrl::LabelRect(const Item& item, float s) {
    // Direction 1: the label starts 1 pixel right of the second point and is 106 wide and 26 high
    // around its y; at scale 1 with the second point at (200, 50) that is (201, 37)–(307, 63).
    if (item.direction == 1) {
        const int x = Scaled(item.second.x, s), y = Scaled(item.second.y, s);
        return CRect(x + Scaled(1, s), y - Scaled(13, s), x + Scaled(107, s), y + Scaled(13, s));
    }
    // Any other direction mirrors it, so the label ends 1 pixel left of the first point.
    const int x = Scaled(item.first.x, s), y = Scaled(item.first.y, s);
    return CRect(x - Scaled(107, s), y - Scaled(13, s), x - Scaled(1, s), y + Scaled(13, s));
}

CPoint MouseCtrl::DotCentre(const Item& item, float s) {
    // The dot goes on the end opposite the label, so the leader line joins them.
    const CPoint p = item.direction == 1 ? item.first : item.second;
    return CPoint(Scaled(p.x, s), Scaled(p.y, s));
}

int MouseCtrl::AddItem(const CString& text, int keyValue, int direction, CPoint first,
                       CPoint second) {
    int index;
    {
        std::lock_guard guard(m_itemLock);
        auto item = std::make_unique<Item>();
        item->name = text;
        item->keyValue = keyValue;
        item->direction = direction;
        item->first = first;
        item->second = second;
        m_items.push_back(std::move(item));
        // The index is taken under the lock, so two threads adding at once each get their own
        // slot.
        index = static_cast<int>(m_items.size()) - 1;
    }
    // Requested after the lock is released, so the lock is not held across the request.
    m_repaint.Request(*this, m_manager);
    return index;
}

void MouseCtrl::DeleteAllItems() {
    {
        std::lock_guard guard(m_itemLock);
        m_items.clear();
        // Old indices would point past the emptied vector, so both reset to none.
        m_hovered = m_selected = -1;
    }
    m_repaint.Request(*this, m_manager);
}

void MouseCtrl::SetSelectItem(int index) {
    m_selected = index;
    UpdateControl(TRUE);
}

int MouseCtrl::GetItemCount() const {
    std::lock_guard guard(m_itemLock);
    return static_cast<int>(m_items.size());
}

int MouseCtrl::GetItemKeyValue(int index) const {
    std::lock_guard guard(m_itemLock);
    // A bad index yields 0, the same value as an item added with key value 0.
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return 0;
    }
    return m_items[static_cast<size_t>(index)]->keyValue;
}

void MouseCtrl::SetItemText(int index, const CString& text) {
    {
        std::lock_guard guard(m_itemLock);
        // An unchanged name returns early and requests no repaint.
        if (index < 0 || index >= static_cast<int>(m_items.size()) ||
            m_items[static_cast<size_t>(index)]->name == text) {
            return;
        }
        m_items[static_cast<size_t>(index)]->name = text;
    }
    m_repaint.Request(*this, m_manager);
}

void MouseCtrl::SetScaleValue(float scale) {
    // A zero or negative scale falls back to 1.
    m_scale = scale > 0 ? scale : 1.0f;
    UpdateControl(TRUE);
}

CRect MouseCtrl::GetItemLabelRect(int index) const {
    std::lock_guard guard(m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) {
        return CRect();
    }
    return m_items[static_cast<size_t>(index)]->label;
}

// The caller holds m_itemLock. Where labels overlap, the first label containing the point wins,
// and −1 means none.
int MouseCtrl::HitTest(CPoint local) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->label.PtInRect(local)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

BOOL MouseCtrl::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    const int before = m_hovered;
    CString tip;
    CRect tipRect;
    bool keepTip = false;
    if (m_rect.PtInRect(pt)) {
        const CPoint local(pt.x - m_rect.left, pt.y - m_rect.top);
        std::lock_guard guard(m_itemLock);
        const int n = static_cast<int>(m_items.size());
        // Staying on the hovered label keeps the hover and shows its name as a tooltip at the
        // label's place on the host. The first move onto a label only changes the hover, so the
        // tooltip appears from the next move inside it.
        if (m_hovered >= 0 && m_hovered < n &&
            m_items[static_cast<size_t>(m_hovered)]->label.PtInRect(local)) {
            keepTip = true;
            tip = m_items[static_cast<size_t>(m_hovered)]->name;
            tipRect = m_items[static_cast<size_t>(m_hovered)]->label;
            tipRect.OffsetRect(m_rect.left, m_rect.top);
        } else {
            m_hovered = HitTest(local);
        }
    } else {
        // Leaving the control drops the hover; the tooltip is cleared below.
        m_hovered = -1;
    }
    if (keepTip) {
        SetTooltip(tip, tipRect);
        return 1;
    }
    ClearTooltip();
    // Repaints only when the hover moved, so motion across empty space redraws nothing.
    if (m_hovered != before) {
        UpdateControl(TRUE);
    }
    return m_hovered >= 0;
}

BOOL MouseCtrl::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !m_rect.PtInRect(pt)) {
        return 0;
    }
    const int before = m_selected;
    // The press selects whatever is hovered, −1 included, so a press on empty space clears the
    // selection.
    m_selected = m_hovered.load();
    m_pressedOnItem = m_selected >= 0;
    // Notifies 1 even when nothing is hovered; −1 then arrives as the all-ones UINT.
    SendMessageW(1, static_cast<UINT>(m_hovered), 0);
    if (m_selected != before) {
        UpdateControl(TRUE);
    }
    return 1;
}

BOOL MouseCtrl::OnControlLButtonUp(UINT, CPoint pt) {
    // Read and cleared before any check, so a release outside the control or while disabled still
    // ends the press.
    const bool pressed = m_pressedOnItem;
    m_pressedOnItem = false;
    if (!m_enabled || !pressed || !m_rect.PtInRect(pt)) {
        return 0;
    }
    const int before = m_selected;
    m_selected = m_hovered.load();
    SendMessageW(2, static_cast<UINT>(m_hovered), 0);
    if (m_selected != before) {
        UpdateControl(TRUE);
    }
    return 1;
}

void MouseCtrl::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    // When GetUpdate returns zero the cached image is rebuilt; otherwise the previous one is
    // copied out unchanged below.
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            // Starts from what lies beneath the control, so parts not drawn over show the
            // background.
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        const float s = m_scale;
        const Font& font = GetGDIFont();
        const Image* skin = m_image ? m_image->GetImage() : nullptr;
        const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
        // Held while drawing because each label rectangle is written into its item here.
        std::lock_guard guard(m_itemLock);
        for (size_t i = 0; i < m_items.size(); ++i) {
            Item& item = *m_items[i];
            const int index = static_cast<int>(i);
            const bool active = index == m_selected || index == m_hovered;
            const Color colour(active ? kActive : kIdle);
            // Through the pixel centres, so that the 1-pixel line covers whole pixels.
            c.DrawLine(Scaled(item.first.x, s) + 0.5f, Scaled(item.first.y, s) + 0.5f,
                       Scaled(item.second.x, s) + 0.5f, Scaled(item.second.y, s) + 0.5f, colour);
            const CPoint dot = DotCentre(item, s);
            const float d = 4 * s;
            // d = 4·s, so 6 pixels across at scale 1.5, centred on the dot point.
            c.FillEllipse(dot.x - d / 2, dot.y - d / 2, d, d, colour);
            item.label = LabelRect(item, s);
            if (skin && m_frameWidth > 0) {
                // Frame 1 for the selected or hovered item when the skin has more than one state,
                // frame 0 otherwise; the constructor sets two states.
                const int frame = active && m_stateCount > 1 ? 1 : 0;
                c.DrawImage(
                    *skin, item.label,
                    CRect(frame * m_frameWidth, 0, (frame + 1) * m_frameWidth, m_frameHeight));
            }
            CRect text = item.label;
            // Names containing "Button" are drawn one pixel higher.
            if (item.name.Find(L"Button") >= 0) {
                text.OffsetRect(0, -1);
            }
            c.DrawText(item.name, text, font, m_textColor, format);
        }
    }
    // Runs on every call, reusing the cached image when nothing was redrawn.
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

CRect MouseCtrl::LabelOnHost(int item) const {
    CRect label = GetItemLabelRect(item);
    label.OffsetRect(m_rect.left, m_rect.top);
    return label;
}

void MouseCtrl::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::Panel;
    info.name = m_title.GetString();
}

int MouseCtrl::GetAccessibleItemCount() {
    return GetItemCount();
}

void MouseCtrl::DescribeAccessibleItem(int item, AccessibleInfo& info) {
    info.role = AccessibleRole::PushButton;
    info.name = m_items[item]->name.GetString();
    info.action = L"click";
    info.rect = LabelOnHost(item);
    // Only the selected item reports the selected state.
    if (item == m_selected) {
        info.states |= kAccessibleSelected;
    }
}

BOOL MouseCtrl::DoAccessibleAction(int item) {
    if (item < 0 || item >= GetItemCount() || !m_enabled) {
        return 0;
    }
    // Clicks the centre of the label on the host, so the action goes through the same
    // press-and-release path as the mouse.
    return ClickAt(LabelOnHost(item).CenterPoint());
}

}  // namespace Quorl
