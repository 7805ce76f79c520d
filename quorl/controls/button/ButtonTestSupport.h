#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "quorl/paint/ControlTestSupport.h"
#include "quorl/render/Canvas.h"
#include "quorl/window/SkinTestSupport.h"

namespace Quorl::Testing {

// One colour per frame of the test strips, so a pixel tells which frame is shown.
inline constexpr ARGB kFrameColours[8] = {0xFF200000, 0xFF002000, 0xFF000020, 0xFF202000,
                                          0xFF200020, 0xFF002020, 0xFF404040, 0xFF606000};
inline constexpr ARGB kOnColours[4] = {0xFF800000, 0xFF008000, 0xFF000080, 0xFF808000};

// A headless window over a skin of one-colour frames: "strip4.png" (4 frames of 20 x 10),
// "strip8.png" (8 frames of 16 x 16), "on4.png" (4 frames of 20 x 10 in other colours),
// "short.png" (3 pixels wide) and "icon4.png" (4 frames of 8 x 8, colours of on4).
class ButtonTest : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        WriteStrip("strip4.png", 4, 20, 10, kFrameColours);
        WriteStrip("strip8.png", 8, 16, 16, kFrameColours);
        WriteStrip("on4.png", 4, 20, 10, kOnColours);
        WriteStrip("icon4.png", 4, 8, 8, kOnColours);
        WriteSolid("short.png", 3, 10, 0xFFFFFFFF);
        host = std::make_unique<HostWindow>(CRect(0, 0, 400, 300));
    }
    void TearDown() override {
        host.reset();
        SkinTest::TearDown();
    }
    void WriteStrip(const std::string& name, int frames, int w, int h, const ARGB* colours) {
        Bitmap strip(frames * w, h);
        for (int i = 0; i < frames; ++i) {
            Canvas(strip).ClearRect(CRect(i * w, 0, (i + 1) * w, h), Color(colours[i]));
        }
        WriteImage(name, strip);
    }
    // Joins the window once (skins need the window's image cache).
    template <typename T>
    T* Add(T* control) {
        auto& list = host->manager.GetControls();
        if (std::find(list.begin(), list.end(), control) == list.end()) {
            host->manager.AddControl(control);
        }
        return control;
    }
    template <typename T>
    T* WithSkin(T* control, const wchar_t* file, int frames) {
        EXPECT_TRUE(Add(control)->SetImage(file, frames));
        return control;
    }
    // The whole client area as the window would show it now.
    Bitmap Paint() {
        host->Drain();
        Bitmap surface(400, 300);
        Canvas canvas(surface);
        host->manager.PaintSurface(canvas, surface.Bounds());
        return surface;
    }
    void Move(CPoint pt) {
        host->platform->InjectMouseMove(host->hwnd, pt);
        host->Drain();
    }
    void Press(CPoint pt) {
        host->platform->InjectButton(host->hwnd, WM_LBUTTONDOWN, pt, MK_LBUTTON);
        host->Drain();
    }
    void Release(CPoint pt) {
        host->platform->InjectButton(host->hwnd, WM_LBUTTONUP, pt);
        host->Drain();
    }
    void Click(CPoint pt) {
        Move(pt);
        Press(pt);
        Release(pt);
    }
    std::unique_ptr<HostWindow> host;
};

}  // namespace Quorl::Testing
