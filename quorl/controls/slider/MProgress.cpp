/*
 * Paints a horizontal progress bar into a cached bitmap and can animate it on the manager's timer.
 * The progress, running flag, tick count and both image slots are atomics, and painting reads each
 * one once into locals so a frame draws from a single value. SetProgress and SetRun clamp into 0 …
 * m_max, the image setters go through TakeLayer, and each change requests a repaint through
 * UpdateControl. SetRun adds the control to or removes it from the timer list, and OnControlTimer
 * steps the progress only while running and visible.
 */
#include "quorl/controls/slider/MProgress.h"

#include <algorithm>
#include <string>

#include "quorl/paint/PaintManager.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

namespace {
constexpr ARGB kTrackFill = 0xFF1A2430;
constexpr ARGB kProgressFill = 0xFF3E7BB6;
}  // namespace

MProgress::MProgress(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, TRUE) {
    m_textColor = Color(0xFF808080);
    m_hAlign = 1;
    m_runTimer = 1;
}

int MProgress::SetProgress(int progress) {
    // Unlike SetRun, which stores the progress whatever the enabled state.
    if (!m_enabled) {
        return m_progress;
    }
    const int next = std::clamp(progress, 0, m_max);
    if (next != m_progress) {
        m_progress = next;
        UpdateControl(TRUE);
    }
    return m_progress;
}

void MProgress::SetRun(BOOL run, int progress) {
    // Restarting the count makes the first step come a full kTicksPerStep ticks after the call; a
    // repaint is requested even when nothing changed.
    m_ticks = 0;
    m_progress = std::clamp(progress, 0, m_max);
    m_running = run ? 1 : 0;
    if (run) {
        AddMTimer();
    } else if (m_manager) {
        m_manager->DeleteTimer(this);
    }
    UpdateControl(TRUE);
}

BOOL MProgress::OnControlTimer() {
    if (!m_running || !m_visible) {
        return 0;
    }
    // Example: ticks one and two return without change; the third resets the count and steps.
    if (++m_ticks < kTicksPerStep) {
        return 0;
    }
    m_ticks = 0;
    const int next = m_progress + 1;
    // Wraps as soon as the step reaches the maximum: 99 becomes 0, so a running bar never shows
    // m_max itself.
    m_progress = next >= m_max ? 0 : next;
    UpdateControl(TRUE);
    return 1;
}

BOOL MProgress::TakeLayer(ImgResInfo* info, std::atomic<ImgResInfo*>& slot) {
    // A failed load leaves the slot holding its previous image.
    if (!info || !info->GetImage()) {
        return 0;
    }
    // Stored atomically, so a paint reading the slot sees either the old or the new pointer.
    slot = info;
    UpdateControl(TRUE);
    return 1;
}

BOOL MProgress::SetBackGroundImage(const wchar_t* file) {
    if (!m_manager || !file || !*file) {
        return 0;
    }
    return TakeLayer(m_manager->GetResources().AddImgResInfo(file, 1), m_background);
}

BOOL MProgress::SetBackGroundImage(UINT resourceId, CString type) {
    if (!m_manager) {
        return 0;
    }
    return TakeLayer(m_manager->GetResources().AddImgResInfo(resourceId, type, 1, TRUE),
                     m_background);
}

BOOL MProgress::SetForeGroundImage(const wchar_t* file) {
    if (!m_manager || !file || !*file) {
        return 0;
    }
    return TakeLayer(m_manager->GetResources().AddImgResInfo(file, 1), m_foreground);
}

BOOL MProgress::SetForeGroundImage(UINT resourceId, CString type) {
    if (!m_manager) {
        return 0;
    }
    return TakeLayer(m_manager->GetResources().AddImgResInfo(resourceId, type, 1, TRUE),
                     m_foreground);
}

void MProgress::EnableShowText(BOOL show) {
    m_showText = show ? 1 : 0;
    UpdateControl(TRUE);
}

void MProgress::DrawControl(Canvas& target, CRect) {
    if (m_rect.IsRectEmpty()) {
        return;
    }
    if (!GetUpdate()) {
        UpdateMemDC(target, m_rect.Width(), m_rect.Height());
        if (Bitmap* below = target.GetBitmap()) {
            m_memBitmap.CopyFrom(*below, m_rect, 0, 0);
        }
        Canvas c(m_memBitmap);
        const CRect all = m_memBitmap.Bounds();
        const int progress = m_progress;
        // Example: 200 pixels wide at progress 37 of 100 fills 74 pixels; a maximum of 0 fills
        // nothing.
        const int filled = m_max > 0 ? all.Width() * progress / m_max : 0;
        ImgResInfo* back = m_background;
        ImgResInfo* fore = m_foreground;
        if (back && back->GetImage()) {
            c.DrawImage(*back->GetImage(), all);
        } else {
            c.FillRect(all, Color(kTrackFill));
        }
        if (filled > 0) {
            const CRect done(0, 0, filled, all.Height());
            if (fore && fore->GetImage()) {
                // The foreground's own left part, so its texture does not squeeze as it grows.
                const Image& image = *fore->GetImage();
                // At least one source column, so a tiny progress still samples the image instead
                // of an empty rect.
                const int srcWidth = std::max(1, image.Width() * progress / m_max);
                c.DrawImage(image, done, CRect(0, 0, srcWidth, image.Height()));
            } else {
                c.FillRect(done, Color(kProgressFill));
            }
        }
        if (m_showText) {
            // The raw progress with a percent sign, whatever m_max is.
            const std::wstring text = std::to_wstring(progress) + L"%";
            c.DrawText(text.c_str(), all, GetGDIFont(), m_textColor,
                       m_hAlign | DT_VCENTER | DT_SINGLELINE);
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

void MProgress::DescribeAccessible(AccessibleInfo& info) {
    info.role = AccessibleRole::ProgressBar;
    info.name = m_title.GetString();
    // The minimum reported is always 0, since this bar has no settable minimum.
    info.value = AccessibleValue{double(m_progress.load()), 0, double(m_max)};
}

}  // namespace Quorl
