#pragma once

#include "quorl/core/Geometry.h"

// Where the frame's controls go for a client rectangle. The frame keeps its pixel sizes; only
// the window message (and the pages) grow with the scale, client height / 780.
struct FrameLayout {
    float scale = 1.0f;
    Quorl::CRect smallPicture;  // empty when its image is not wider than 1 pixel
    Quorl::CRect titleArea, bottomArea;
    Quorl::CRect close, minimise;
    Quorl::CRect battery, deviceState;
    Quorl::CRect logo;  // empty when its image is narrower than 2 pixels
    Quorl::CRect profileButton;
    Quorl::CRect tabStrip;
    Quorl::CRect page;  // every page container
    Quorl::CRect message;
    Quorl::CRect homePicture;   // centred in the client; empty without an image
    Quorl::CRect modelChooser;  // below the home picture
};

// The sizes of the images the layout depends on.
struct FrameImages {
    Quorl::CSize smallPicture;
    Quorl::CSize logo;
    Quorl::CSize homePicture;
};

FrameLayout LayOutFrame(Quorl::CRect client, const FrameImages& images);

// A length of the 1221 x 780 design at scale s, truncated towards zero.
inline int Scaled(float s, int length) {
    return static_cast<int>(static_cast<float>(length) * s);
}

// The window's first size: the 1221 x 780 design when it fits the work area, else the largest
// size of the design's proportions that does (an empty work area: the design).
Quorl::CSize FitDesignSize(Quorl::CRect workArea);
