#pragma once

#include "quorl/controls/slider/MSlider.h"

namespace Quorl {

// The stepped light slider: 0 to 10, starting at 5, with a 30 × 30 thumb. Its track is the
// skin image (frame 0 empty, frame 1 filled up to the thumb) inset by half a thumb at each
// end. It notifies 8 with the progress while moving and 2 on release.
class LightSlider : public MSlider {
public:
    LightSlider(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
    BOOL SetThumbImage(const wchar_t* file);

private:
    ImgResInfo* m_thumb = nullptr;
};

}  // namespace Quorl
