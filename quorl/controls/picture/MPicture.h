#pragma once

#include <memory>

#include "quorl/core/MControlFont.h"
#include "quorl/render/Image.h"

namespace Quorl {

// How a picture fills its control.
enum enumShowMode {
    SHOW_MODE_NATURAL = 0,    // natural size, placed by the alignments
    SHOW_MODE_TILE = 1,       // tiled from the top-left corner
    SHOW_MODE_STRETCH = 2,    // stretched over the control
    SHOW_MODE_FRAME = 3,      // nine-part, equal corners
    SHOW_MODE_FRAME_MID = 4,  // nine-part, the four margins of SetShowModeMID
    SHOW_MODE_CUSTOM = 5,     // the custom source rectangle stretched over the control
};

// A picture from the skin folder, drawn over what lies beneath it in one of the show modes;
// of a strip only the first frame is drawn. It owns its picture (not the window's cache).
class MPicture : public MControlFont {
public:
    MPicture(MObject* parent, UINT id, CRect rect, BOOL visible, BOOL enabled);

    void DrawControl(Canvas& target, CRect clip) override;

    // Loads the file (or the application's resource); repaints either way. 0, and the previous
    // picture kept, when it cannot be loaded or has fewer pixels across than frames.
    BOOL SetImage(const wchar_t* file, int frames) override;
    BOOL SetImage(UINT resourceId, CString type, int frames) override;
    // 0 when neither the mode nor (for mode 3) the corner changes, or the mode is unknown.
    BOOL SetShowMode(enumShowMode mode, int corner);
    // Selects mode 4 with these margins.
    BOOL SetShowModeMID(int left, int top, int right, int bottom);
    void SetCustomRect(CRect rect);

    enumShowMode GetShowMode() const { return m_showMode; }
    int GetCorner() const { return m_corner; }
    const Image* GetPicture() const { return m_picture.get(); }

protected:
    // Draws the first frame of the picture on c (the control's own surface) by the show mode.
    void DrawPicture(Canvas& c, const CRect& all);
    // The same for any picture whose first frame is frameWidth x frameHeight.
    void DrawPicture(Canvas& c, const CRect& all, const Bitmap& image, int frameWidth,
                     int frameHeight);
    BOOL TakePicture(std::unique_ptr<Image> image, int frames);

    enumShowMode m_showMode = SHOW_MODE_NATURAL;
    int m_corner = 4;
    int m_marginLeft = 0;
    int m_marginTop = 0;
    int m_marginRight = 0;
    int m_marginBottom = 0;
    CRect m_customRect;
    std::unique_ptr<Image> m_picture;
};

}  // namespace Quorl
