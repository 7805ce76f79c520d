#pragma once

#include "quorl/core/MControlFont.h"

namespace Quorl {

// A row of bars, one per level of the range (0 … 15 at first), 12 pixels high and 5 apart;
// the bars up to the current level are lit. Releasing the button on a bar selects its level
// and sends 2 with it.
class MLevelCtrl : public MControlFont {
public:
    static constexpr int kBarHeight = 12;
    static constexpr int kBarGap = 5;
    // Ranges longer than this are refused: every bar must stay at least a pixel wide on any
    // control of sensible width.
    static constexpr int kMaxLevels = 256;

    MLevelCtrl(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
    void DescribeAccessible(AccessibleInfo& info) override;
    // As a release on the level's bar: the level clamped to the range, then 2 with it.
    BOOL SetAccessibleValue(double value) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;

    // False (and nothing changed) when maximum < minimum or the range is too long; the level is
    // clamped into the new range.
    BOOL SetRangeValue(int minimum, int maximum);
    int GetMinValue() const { return m_min; }
    int GetMaxValue() const { return m_max; }
    // Clamped to the range; repaints. Returns the level kept.
    int SetLevelValue(int level);
    int GetLevelValue() const { return m_level; }
    // The bar of a level in host coordinates; empty for a level outside the range.
    CRect GetBarRect(int level) const;
    // The level of the bar under pt, or -1.
    int LevelAt(CPoint pt) const;

private:
    int Count() const { return m_max - m_min + 1; }

    int m_min = 0;
    int m_max = 15;
    int m_level = 0;
    int m_hoverLevel = -1;
    BOOL m_pressed = 0;
};

}  // namespace Quorl
