#include "app/mainwnd/FrameLayout.h"

#include <algorithm>

#include "app/devicedesc/DeviceDescription.h"

using Quorl::CRect;
using Quorl::CSize;

namespace {

CRect FromPlacement(const PlacementRect& p) {
    return CRect(p.left, p.top, p.left + p.width, p.top + p.height);
}

}  // namespace

FrameLayout LayOutFrame(CRect client, const FrameImages& images) {
    const int l = client.left, t = client.top, r = client.right, b = client.bottom;
    FrameLayout f;
    f.scale = static_cast<float>(b - t) / 780.0f;
    const float s = f.scale;
    if (images.smallPicture.cx > 1) {
        f.smallPicture =
            FromPlacement(SmallPicturePlacement(r, images.smallPicture.cx, images.smallPicture.cy));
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
    f.tabStrip = CRect(25, 75, 81, 525);
    f.page = CRect(100, 75, r - 1, b - 50);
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

CSize FitDesignSize(CRect workArea) {
    constexpr int kWidth = 1221, kHeight = 780;
    if (workArea.Width() <= 0 || workArea.Height() <= 0) {
        return CSize(kWidth, kHeight);
    }
    const double scale = std::min({1.0, static_cast<double>(workArea.Width()) / kWidth,
                                   static_cast<double>(workArea.Height()) / kHeight});
    return CSize(std::min(workArea.Width(), static_cast<int>(kWidth * scale + 0.5)),
                 std::min(workArea.Height(), static_cast<int>(kHeight * scale + 0.5)));
}
