/*
 * Draws a battery gauge of up to four level segments and a charging icon over an optional
 * background frame, and reports its level to assistive technology. Level and charge state share
 * one packed atomic value, so SetBatteryInfo may be called off the UI thread. On the UI thread it
 * repaints directly; elsewhere it passes a locked copy of the rect to the manager. Each paint
 * reads that value once.
 */
#include "quorl/device/BatteryCtrl.h"

#include <algorithm>

#include "quorl/paint/PaintManager.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/Manager.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

namespace {
constexpr ARGB kLowRed = 0xFFFF0000;
constexpr int kSegmentLeft = 5;
constexpr int kSegmentGap = 2;
}  // namespace

BatteryCtrl::BatteryCtrl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE),
      m_sharedRect(rect),
      m_uiThread(std::this_thread::get_id()) {
    m_fontSize = 12;
    m_stateCount = 1;
}

// m_rect is read by painting; m_sharedRect is the locked copy for calls from other threads.
void BatteryCtrl::SetControlRect(CRect rect) {
    m_rect = rect;
    std::lock_guard guard(m_rectLock);
    m_sharedRect = rect;
}

BOOL BatteryCtrl::SetBatteryIcon(const wchar_t* levelFile, const wchar_t* chargeFile) {
    if (!levelFile || !chargeFile) {
        return 0;
    }
    auto level = Image::FromFile(Manager::GetSkinPath(levelFile));
    auto charge = Image::FromFile(Manager::GetSkinPath(chargeFile));
    if (!level || !charge) {
        return 0;
    }
    m_levelSize = level->Size();
    // The red block covers the rows the first segment fills, not the gauge's outline.
    const int m = (m_levelSize.cx - 6) / 4;
    m_redTop = 0;
    m_redBottom = m_levelSize.cy;
    if (m > 0) {
        const Bitmap& b = level->GetBitmap();
        // Scans the middle column of the first segment, 5 + m/2, for the first and last rows with
        // non-zero alpha.
        const int x = kSegmentLeft + m / 2;
        int top = -1, bottom = -1;
        for (int y = 0; y < m_levelSize.cy; ++y) {
            if ((b.GetPixel(x, y) >> 24) != 0) {
                top = top < 0 ? y : top;
                bottom = y + 1;
            }
        }
        if (top >= 0) {
            m_redTop = top;
            m_redBottom = bottom;
        }
    }
    m_chargeSize = charge->Size();
    m_levelImage = std::move(level);
    m_chargeImage = std::move(charge);
    UpdateControl(TRUE);
    return 1;
}

// 75 and up gives four segments, 50 to 74 three, 25 to 49 two, and below 25 none.
int BatteryCtrl::SegmentsFor(int level) {
    if (level >= 75) {
        return 4;
    }
    if (level >= 50) {
        return 3;
    }
    if (level >= 25) {
        return 2;
    }
    return 0;
}

bool BatteryCtrl::SetBatteryInfo(int level, int state) {
    const long long next = Pack(std::clamp(level, 0, 100), state);
    // exchange returns the previous value, so storing the same packed value again skips the
    // repaint and returns false.
    if (m_info.exchange(next) == next) {
        return false;
    }
    if (std::this_thread::get_id() == m_uiThread) {
        UpdateControl(TRUE);
    } else if (m_manager) {
        // The manager keeps requests from other threads for its UI thread's next paint.
        CRect rect;
        {
            std::lock_guard guard(m_rectLock);
            rect = m_sharedRect;
        }
        m_manager->OnControlUpdate(rect, TRUE, this);
    }
    return true;
}

void BatteryCtrl::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    // The cached bitmap is rebuilt only when GetUpdate() is false; otherwise the last one is
    // copied unchanged.
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        int backgroundWidth = 0;
        if (m_image && m_image->GetImage()) {
            backgroundWidth = m_frameWidth;
            c.DrawImage(*m_image->GetImage(), CRect(0, 0, m_frameWidth, m_frameHeight),
                        CRect(0, 0, m_frameWidth, m_frameHeight));
        }
        const auto [level, state] = Unpack(m_info.load());
        if (m_levelImage) {
            const int m = (m_levelSize.cx - 6) / 4;
            const int h = m_levelSize.cy;
            const int segments = SegmentsFor(level);
            for (int k = 0; k < segments && m > 0; ++k) {
                // Segment k starts at 5 + k*(m + 2); with m = 10, segment 2 starts at x = 29.
                const int x = kSegmentLeft + k * (m + kSegmentGap);
                c.DrawImage(*m_levelImage, CRect(x, 0, x + m, h), CRect(x, 0, x + m, h));
            }
            // From 10 to 24 a red block fills the first segment's rows; below 10 nothing is drawn.
            if (segments == 0 && level >= 10 && m > 0) {
                c.FillRect(CRect(kSegmentLeft, m_redTop, kSegmentLeft + m, m_redBottom),
                           Color(kLowRed));
            }
        }
        if (state == kCharging && m_chargeImage) {
            const int y = (m_rect.Height() - m_chargeSize.cy) / 2;
            const int x = backgroundWidth + 5;
            c.DrawImage(*m_chargeImage, CRect(x, y, x + m_chargeSize.cx, y + m_chargeSize.cy));
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

void BatteryCtrl::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::Image;
    info.name = m_title.GetString();
    info.value = AccessibleValue{double(GetLevel()), 0, 100};
}

}  // namespace Quorl
