#pragma once

#include <chrono>

#include "quorl/core/MControlFont.h"

namespace Quorl {

// The DPI scale: a track marked 100 to 12000 and a thumb counting steps (1 to 120 by default,
// ×100 DPI). Dragging, a press on the track and the wheel move it and notify 8 with the
// progress; every release notifies 2. While dragged, the thumb follows the cursor on animation
// ticks even outside the control. The geometry is that of the 1221 × 780 design times the
// scale value the page gives.
class DPISlider : public MControlFont {
public:
    void DescribeAccessible(AccessibleInfo& info) override;
    // As the keys move it: the nearest step of the range, 8 and then 2 when it moved.
    BOOL SetAccessibleValue(double value) override;
    enum ThumbState { ThumbNormal = 0, ThumbHover = 1, ThumbDragging = 2 };
    static constexpr int kPollMs = 60;

    DPISlider(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
    void SetControlRect(CRect rect) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    BOOL OnControlScroll(int bar, UINT direction, CPoint pt) override;
    // With the focus, the keys of every slider (SliderKeys) move it as the wheel does and
    // then notify 2.
    BOOL OnControlKeyDown(UINT key, UINT repeat, UINT modifier) override;
    BOOL OnControlTimer() override;
    using MControlFont::SetImage;
    // The thumb strip (states frames); the slider joins the animation timer's list.
    BOOL SetImage(const wchar_t* file, int states) override;

    // Sets min progress + position, cut to the range; a value below the minimum or the
    // current one changes nothing. Returns the position.
    int SetProgress(int value);
    int GetProgress() const { return m_min + m_position; }
    int GetPosition() const { return m_position; }
    void SetMinProgress(int minimum) { m_min = minimum; }
    int GetMinProgress() const { return m_min; }
    void SetMaxProgress(int maximum) { m_max = maximum; }
    int GetMaxProgress() const { return m_max; }
    void SetScale(int scale) { m_scale = scale; }
    int GetScale() const { return m_scale; }
    void SetScaleValue(float scale);
    float GetScaleValue() const { return m_scaleValue; }
    // The position under pt.x; notifies 8 when it changed. Returns the position.
    int MoveThumbPos(CPoint pt);

    CRect GetTrackRect() const { return m_trackRect; }
    CRect GetThumbRect() const { return m_thumbRect; }
    int GetThumbState() const { return m_thumbState; }
    bool IsPolling() const { return m_polling; }

private:
    int Range() const { return m_max > m_min ? m_max - m_min : 0; }
    int Scaled(int v) const { return static_cast<int>(v * m_scaleValue); }
    void Layout();
    void SetThumbState(int state);
    void ChangePosition(int position);
    void MoveByKeyboard(int position);

    int m_thumbState = ThumbNormal;
    int m_position = 0;
    int m_min = 1;
    int m_max = 120;
    int m_thumbWidth = 16;
    int m_thumbHeight = 13;
    int m_scale = 1;
    CRect m_trackRect;
    CRect m_thumbRect;
    std::chrono::steady_clock::time_point m_lastPoll;
    float m_scaleValue = 1.0f;
    bool m_polling = false;
};

}  // namespace Quorl
