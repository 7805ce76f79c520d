#pragma once

#include <atomic>
#include <chrono>
#include <climits>

#include "quorl/core/MControlFont.h"

namespace Quorl {

// A horizontal track bar: a thumb on a line, moved by dragging, by a press on the line (the
// thumb jumps there) and by the wheel. While the thumb moves it sends 8 with minimum +
// progress; every release sends 2. Progress is kept relative to the minimum; a range whose
// maximum is not above its minimum keeps the progress at 0.
class MSlider : public MControlFont {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    // As the keys move it: the nearest value of the range, 8 and then 2 when it moved.
    BOOL SetAccessibleValue(double value) override;
    enum ThumbState { ThumbNormal = 0, ThumbHover = 1, ThumbDragging = 2 };
    // The thumb follows the cursor on animation ticks at most this often while dragged.
    static constexpr int kDragFollowMs = 60;

    MSlider(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint pt) override;
    // With the focus: arrows one step, PgUp/PgDn a tenth of the range, Home/End its ends; a
    // move sends 8 and then 2, as a press on the track and its release do.
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
    BOOL OnControlTimer() override;
    using MControlFont::SetImage;
    // The track image (frame width = width / 4); the slider joins the animation list.
    BOOL SetImage(const wchar_t* file, int frames) override;

    // The thumb image: the first of its 4 frames is drawn scaled to the thumb (the last while
    // disabled).
    BOOL SetThumbImage(const wchar_t* file);
    // Sets minimum + progress; a value below the minimum changes nothing, one above the
    // maximum is cut to it. Returns the stored relative progress.
    int SetProgress(int value);
    int GetProgress() const { return m_progress; }
    void SetMinProgress(int minimum);
    int GetMinProgress() const { return m_min; }
    void SetMaxProgress(int maximum);
    int GetMaxProgress() const { return m_max; }
    void SetScale(int scale);
    void SetShowText(BOOL show);
    // Moves the thumb under pt.x (clamped to the track); notifies 8 when the progress changed.
    // Returns the relative progress.
    int MoveThumbPos(CPoint pt);

    CRect GetThumbRect() const { return m_thumbRect; }
    CRect GetTrackRect() const { return m_trackRect; }
    int GetThumbState() const { return m_thumbState; }
    BOOL IsDragging() const { return m_dragging; }
    void SetThumbSize(int width, int height);

private:
    // The range's length, 0 or negative for an empty range; never overflows.
    int Span() const;
    UINT Value() const;
    void Layout();
    void SetThumbState(int state);
    void ClampProgress();
    // Moves to the progress as a key does: 8 and then 2 when it changed.
    void MoveByKeyboard(int next);

    CRect m_trackRect;
    CRect m_thumbRect;
    int m_progress = 0;
    int m_min = 0;
    int m_max = 10;
    BOOL m_showText = 0;
    int m_thumbState = ThumbNormal;
    int m_scale = 1;
    std::chrono::steady_clock::time_point m_lastDragTick;
    ImgResInfo* m_thumbImage = nullptr;
    int m_thumbFrameWidth = 0;
    int m_thumbFrameHeight = 0;
    int m_thumbWidth = 30;
    int m_thumbHeight = 30;
    BOOL m_dragging = 0;
};

}  // namespace Quorl
