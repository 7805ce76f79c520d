#pragma once

#include "quorl/controls/button/MButton.h"

namespace Quorl {

// A push button that shows a download's progress: the part done is filled from the left in
// the selection colour, under the icon and the title (drawn in the text rectangle, else over
// the whole button).
class DownloadButton : public MButton {
public:
    DownloadButton(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                   BOOL enabled);

    // Clamped to 0..100.
    void SetDownloadProcess(int percent);
    int GetDownloadProcess() const { return m_percent; }
    using MButton::SetTextRect;
    void SetTextRect(CRect textRect) { MButton::SetTextRect(textRect, m_iconRect); }

protected:
    void DrawFrame(Canvas& c, int frame, const CRect& box) override;

private:
    int m_percent = 0;
};

}  // namespace Quorl
