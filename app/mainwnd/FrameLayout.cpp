#include "app/mainwnd/FrameLayout.h"

#include <algorithm>
#include <cmath>

#include "app/devicedesc/DeviceDescription.h"

using Quorl::CRect;
using Quorl::CSize;

namespace {

constexpr int kDesignWidth = 1221, kDesignHeight = 780;
// The tab strip keeps its pixels too: the window is never lower than it and the bottom bar.
constexpr int kTabStripBottom = 525;

CRect FromPlacement(const PlacementRect& p) {
    return CRect(p.left, p.top, p.left + p.width, p.top + p.height);
}

}  // namespace

FrameLayout LayOutFrame(CRect client, const FrameImages& images) {
    const int l = client.left, t = client.top, r = client.right, b = client.bottom;
    FrameLayout f;
    f.scale = PageScale(CSize(r - l, b - t));
    const float s = f.scale;
    if (images.smallPicture.cx > 1) {
        // The button page's map lies over this picture, placed from the client's right edge and
        // middle at the pages' scale; the picture keeps to it so that the map's lines end on the
        // buttons. At the design size this is the model's own placement.
        const PlacementRect design =
            SmallPicturePlacement(kDesignWidth, images.smallPicture.cx, images.smallPicture.cy);
        const int left = r - Scaled(s, kDesignWidth - design.left);
        const int top = (b - t) / 2 - Scaled(s, kDesignHeight / 2 - design.top);
        f.smallPicture =
            CRect(left, top, left + Scaled(s, design.width), top + Scaled(s, design.height));
    }
    f.titleArea = CRect(1, 1, r - 1, 50);
    f.bottomArea = CRect(1, b - 50, r - 1, b - 1);
    f.close = CRect(r - 50, 15, r - 30, 35);
    f.minimise = CRect(r - 100, 15, r - 80, 35);
    f.battery = CRect(25, 11, 150, 39);
    f.deviceState = CRect(150, 11, 250, 38);
    if (images.logo.cx >= 2) {
        const int left = (r - l - images.logo.cx) / 2;
        const int top = (50 - images.logo.cy) / 2;
        f.logo = CRect(left, top, left + images.logo.cx, top + images.logo.cy);
    }
    f.profileButton = CRect(r - 200, b - 38, r - 20, b - 12);
    f.tabStrip = CRect(25, kPageTop, 81, kTabStripBottom);
    f.page = CRect(kPageLeft, kPageTop, r - 1, b - kBottomBarHeight);
    const int messageWidth = Scaled(s, 350);
    const int messageLeft = (r - messageWidth - l) / 2;
    const int messageTop = Scaled(s, 200);
    f.message =
        CRect(messageLeft, messageTop, messageLeft + messageWidth, messageTop + Scaled(s, 80));
    if (images.homePicture.cx > 1) {
        f.homePicture = FromPlacement(
            HomePicturePlacement(r - l, b - t, images.homePicture.cx, images.homePicture.cy));
    }
    // The model chooser sits under the home picture, centred, at the design's size.
    const int chooserWidth = Scaled(s, 240), chooserHeight = Scaled(s, 32);
    const int chooserTop = f.homePicture.IsRectEmpty() ? (b - t) / 2 + Scaled(s, 200)
                                                       : f.homePicture.bottom + Scaled(s, 12);
    const int chooserLeft = (r - l - chooserWidth) / 2;
    f.modelChooser =
        CRect(chooserLeft, chooserTop, chooserLeft + chooserWidth, chooserTop + chooserHeight);
    return f;
}

float PageScale(CSize client) {
    // The page area is one pixel narrower than the client: the window's right border.
    return std::min(
        {static_cast<float>(client.cy) / kDesignHeight,
         static_cast<float>(client.cx - kPageLeft - 1) / kPageDesignWidth,
         static_cast<float>(client.cy - kPageTop - kBottomBarHeight) / kPageDesignHeight});
}

CSize FitDesignSize(CRect workArea) {
    if (workArea.Width() <= 0 || workArea.Height() <= 0) {
        return CSize(kDesignWidth, kDesignHeight);
    }
    const double scale = std::min(
        {1.0, static_cast<double>(workArea.Width() - kPageLeft - 1) / kPageDesignWidth,
         static_cast<double>(workArea.Height() - kPageTop - kBottomBarHeight) / kPageDesignHeight});
    const int width = kPageLeft + 1 + static_cast<int>(std::ceil(kPageDesignWidth * scale));
    const int height = std::max(
        kTabStripBottom + kBottomBarHeight,
        kPageTop + kBottomBarHeight + static_cast<int>(std::ceil(kPageDesignHeight * scale)));
    return CSize(std::min(workArea.Width(), width), std::min(workArea.Height(), height));
}
