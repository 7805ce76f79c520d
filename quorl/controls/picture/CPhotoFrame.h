#pragma once

#include <memory>

#include "quorl/controls/picture/MPicture.h"

namespace Quorl {

// A picture in a frame: the frame image is a strip whose frames follow the pointer (normal,
// hover, pressed, disabled), stretched over the control beneath the picture. A press sends 1.
class CPhotoFrame : public MPicture {
public:
    enum State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

    CPhotoFrame(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;
    BOOL OnControlMouseMove(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonDown(UINT flags, CPoint pt) override;
    BOOL OnControlLButtonUp(UINT flags, CPoint pt) override;
    void SetControlEnabled(BOOL enabled) override;

    // 0, and the previous frame image kept, when it cannot be loaded or is narrower than its
    // frame count.
    BOOL SetPhotoFrame(const wchar_t* file, int frames);
    BOOL SetPhotoFrame(UINT resourceId, CString type, int frames);
    int GetState() const { return m_state; }

private:
    BOOL TakeFrame(std::unique_ptr<Image> image, int frames);
    void SetState(int state);

    std::unique_ptr<Image> m_frameImage;
    int m_frames = 0;
    int m_state = Normal;
};

}  // namespace Quorl
