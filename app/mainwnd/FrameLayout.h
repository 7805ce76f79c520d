#pragma once

#include "quorl/core/Geometry.h"

// The frame's margins keep their pixels at every scale: the pages (1120 x 655 at scale 1) sit
// right of the tab strip, below the title bar and above the bottom bar.
inline constexpr int kPageLeft = 100, kPageTop = 75, kBottomBarHeight = 50;
inline constexpr int kPageDesignWidth = 1120, kPageDesignHeight = 655;

// Where the frame's controls go for a client rectangle. The frame keeps its pixel sizes; only
// the window message (and the pages) grow with the scale: client height / 780, or less where the
// page would not fit the page area (below the design height, since the margins do not shrink).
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

// The scale of the pages in a client of this size.
float PageScale(Quorl::CSize client);

// The window's first size: the 1221 x 780 design when it fits the work area, else the frame
// around the largest page that fits it, never lower than the tab strip needs (an empty work
// area: the design).
Quorl::CSize FitDesignSize(Quorl::CRect workArea);
