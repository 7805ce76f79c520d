/*
 * An on/off switch drawn from two image strips loaded from the skin folder. m_checked picks the
 * strip and m_state picks its frame. A press sets state 1, and a release inside after that press
 * flips the value and sends NOTIFY_CLICKED with the new value. SetCheck changes the value without
 * the enabled test and without a notification.
 */
#include "quorl/controls/button/CSwitchButton.h"

#include <algorithm>

#include "quorl/render/Canvas.h"
#include "quorl/render/Manager.h"

namespace Quorl {

CSwitchButton::CSwitchButton(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : StateButton(parent, id, rect, L"", visible, enabled) {
    // A tab stop, even though no key is handled here.
    m_tabStop = 1;
    // This class sets only states 0 (at rest), 1 (hover or pressed) and 3 (disabled).
    m_state = enabled ? 0 : 3;
}

bool CSwitchButton::LoadStrip(const wchar_t* file, int frames, Strip& out) {
    // A null or empty name, or fewer than one frame, fails before any load.
    if (!file || !*file || frames < 1) {
        return false;
    }
    std::unique_ptr<Image> image = Image::FromFile(Manager::GetSkinPath(file));
    // A strip narrower than its frame count would give zero-width frames. A width of 120 with 4
    // frames gives 30 pixels each, and for a width of 122 the last 2 pixels are never drawn.
    if (!image || image->Width() < frames || image->Height() < 1) {
        return false;
    }
    out.frameWidth = image->Width() / frames;
    out.frameHeight = image->Height();
    out.frames = frames;
    out.image = std::move(image);
    return true;
}

BOOL CSwitchButton::SetImage(const wchar_t* checkedFile, const wchar_t* uncheckedFile, int frames) {
    Strip on, off;
    // Both strips load into locals first, so if either fails the old strips stay. The unchecked
    // file is not tried when the checked one fails.
    if (!LoadStrip(checkedFile, frames, on) || !LoadStrip(uncheckedFile, frames, off)) {
        return 0;
    }
    m_on = std::move(on);
    m_off = std::move(off);
    UpdateControl(TRUE);
    return 1;
}

BOOL CSwitchButton::OnControlMouseMove(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    if (!m_pressed) {
        // Hover uses frame 1, the same as pressed.
        SetState(Inside(pt) ? 1 : 0);
    }
    return Inside(pt);
}

BOOL CSwitchButton::OnControlLButtonDown(UINT, CPoint pt) {
    if (!m_enabled || !Inside(pt)) {
        return 0;
    }
    m_pressed = 1;
    m_state = 1;
    UpdateControl(TRUE);
    return 1;
}

BOOL CSwitchButton::OnControlLButtonUp(UINT, CPoint pt) {
    if (!m_enabled) {
        return 0;
    }
    const bool wasPressed = m_pressed;
    m_pressed = 0;
    if (!Inside(pt)) {
        SetState(0);
        return 0;
    }
    // A release inside without a press here changes nothing and still returns 1.
    if (wasPressed) {
        m_checked = !m_checked;
        m_state = 1;
        UpdateControl(TRUE);
        SendMessageW(NOTIFY_CLICKED, 0, m_checked);
    }
    return 1;
}

void CSwitchButton::SetControlEnabled(BOOL enabled) {
    StateButton::SetControlEnabled(enabled);
    m_pressed = 0;
    m_state = enabled ? 0 : 3;
}

BOOL CSwitchButton::SetCheck(BOOL check) {
    check = check ? 1 : 0;
    if (check != m_checked) {
        m_checked = check;
        // Back to the rest or disabled frame, since the pointer position is not known here.
        m_state = m_enabled ? 0 : 3;
        UpdateControl(TRUE);
    }
    return m_checked;
}

void CSwitchButton::DrawFrame(Canvas& c, int frame, const CRect& box) {
    // A missing strip for the current value draws nothing.
    const Strip& strip = m_checked ? m_on : m_off;
    if (!strip.image) {
        return;
    }
    // The frame is clamped to the strip: state 3 on a 2-frame strip draws frame 1. The frame is
    // then stretched over the box.
    const int i = std::clamp(frame, 0, strip.frames - 1);
    c.DrawImage(strip.image->GetBitmap(), box,
                CRect(i * strip.frameWidth, 0, (i + 1) * strip.frameWidth, strip.frameHeight));
}

void CSwitchButton::DescribeAccessible(AccessibleInfo& info) {
    DescribeButton(info, AccessibleRole::Switch, true);
}

}  // namespace Quorl
