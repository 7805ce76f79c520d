/*
 * Cycles through a list of loaded pictures. Each timer tick first counts a hold of kHoldTicks,
 * then advances a slide step up to kSlideTicks, after which the next index becomes current.
 * DrawControl reads the current index and the slide step once, draws the current picture shifted
 * by the slide fraction, and draws the next one following at one control width or height away. The
 * picture list is guarded by m_picturesLock and the counters are atomics. SetRun decides from the
 * picture count at the moment it is called, so adding a second picture later does not start the
 * slider.
 */
#include "quorl/controls/picture/CSliderPicture.h"

#include "quorl/paint/PaintManager.h"
#include "quorl/render/Canvas.h"
#include "quorl/render/MRender.h"
#include "quorl/render/Manager.h"

namespace Quorl {

CSliderPicture::CSliderPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled)
    : MPicture(parent, id, rect, visible, enabled) {
    m_runTimer = 1;
    m_showMode = SHOW_MODE_STRETCH;
}

int CSliderPicture::AddSliderImage(const wchar_t* file) {
    if (!file || !*file) {
        return -1;
    }
    // Names are resolved against the skin folder; a failed load returns -1 and leaves the list
    // unchanged.
    std::unique_ptr<Image> image = MRender::LoadImageFromFile(Manager::GetSkinPath(file));
    if (!image) {
        return -1;
    }
    int index = 0;
    {
        std::lock_guard guard(m_picturesLock);
        m_pictures.push_back(std::move(image));
        // The index is read inside the lock, so it matches this push even if another caller
        // appends at the same time.
        index = static_cast<int>(m_pictures.size()) - 1;
    }
    UpdateControl(TRUE);
    return index;
}

int CSliderPicture::GetSliderImageCount() const {
    std::lock_guard guard(m_picturesLock);
    return static_cast<int>(m_pictures.size());
}

BOOL CSliderPicture::SetRun(BOOL run, SLIDER_MODE mode) {
    // An unknown mode is refused before any state changes.
    if (mode < SLIDER_MODE_LEFT || mode > SLIDER_MODE_DOWN) {
        return 0;
    }
    m_mode = mode;
    // With one picture or none the slider never runs, yet the call still returns 1, as the test's
    // first SetRun with only a.png shows.
    m_running = run && GetSliderImageCount() > 1 ? 1 : 0;
    // The hold and slide counters are reset but m_current is kept, so a stop shows the current
    // picture at rest and a restart holds it again from zero.
    m_ticks = 0;
    m_slide = 0;
    if (m_running) {
        AddMTimer();
    } else if (PaintManager* manager = GetManager()) {
        manager->DeleteTimer(this);
    }
    UpdateControl(TRUE);
    return 1;
}

BOOL CSliderPicture::OnControlTimer() {
    if (!m_running || !m_visible) {
        return 0;
    }
    const int count = GetSliderImageCount();
    if (count < 2) {
        return 0;
    }
    if (m_slide == 0) {
        // The tick that brings m_ticks to kHoldTicks starts the slide, so the 200th tick gives
        // step 1 rather than a further wait.
        if (++m_ticks < kHoldTicks) {
            return 0;
        }
        m_ticks = 0;
        m_slide = 1;
    } else if (m_slide + 1 >= kSlideTicks) {
        m_slide = 0;
        m_current = (m_current + 1) % count;
    } else {
        ++m_slide;
    }
    UpdateControl(TRUE);
    return 1;
}

void CSliderPicture::DrawOne(Canvas& c, const CRect& all, int index, int dx, int dy) {
    const Image* image = nullptr;
    {
        std::lock_guard guard(m_picturesLock);
        if (index >= 0 && index < static_cast<int>(m_pictures.size())) {
            // push_back may regrow the vector, but that moves the unique_ptrs and not the Images,
            // so this pointer is unchanged by growth after the lock is released.
            image = m_pictures[static_cast<size_t>(index)].get();
        }
    }
    if (!image) {
        return;
    }
    c.Save();
    c.IntersectClip(all);
    // The clip is set before translating, so any part of the shifted picture outside the control
    // is cut off.
    c.Translate(dx, dy);
    DrawPicture(c, all, image->GetFrame(0), image->Width(), image->Height());
    c.Restore();
}

void CSliderPicture::DrawControl(Canvas& target, CRect) {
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
        const int count = GetSliderImageCount();
        // The atomics are read once, so both pictures are placed from the same step.
        const int current = m_current;
        const int slide = m_slide;
        if (count == 0) {
            DrawPicture(c, all);
        } else if (slide == 0) {
            DrawOne(c, all, current, 0, 0);
        } else {
            const int w = all.Width();
            const int h = all.Height();
            int dx = 0;
            int dy = 0;
            switch (m_mode) {
                case SLIDER_MODE_LEFT:
                    // Integer maths: with a 100-pixel-wide control at step 15, dx = -100 * 15 / 30
                    // = -50.
                    dx = -w * slide / kSlideTicks;
                    break;
                case SLIDER_MODE_RIGHT:
                    dx = w * slide / kSlideTicks;
                    break;
                case SLIDER_MODE_UP:
                    dy = -h * slide / kSlideTicks;
                    break;
                default:
                    dy = h * slide / kSlideTicks;
                    break;
            }
            const int next = (current + 1) % count;
            DrawOne(c, all, current, dx, dy);
            // The next picture sits one full width or height behind the current one in the
            // direction of travel: at dx = -50 it is drawn at -50 + 100 = 50, filling the right
            // half.
            const int ox = dx < 0 ? w : dx > 0 ? -w : 0;
            const int oy = dy < 0 ? h : dy > 0 ? -h : 0;
            DrawOne(c, all, next, dx + ox, dy + oy);
        }
    }
    target.CopyBitmap(m_memBitmap, m_memBitmap.Bounds(), m_rect.left, m_rect.top);
}

}  // namespace Quorl
