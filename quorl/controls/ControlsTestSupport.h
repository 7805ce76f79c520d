#pragma once

// The headless window, skin folder and pointer helpers the control families' tests share.

#include <memory>

#include "quorl/paint/ControlTestSupport.h"
#include "quorl/window/SkinTestSupport.h"

namespace Quorl::Testing {

// A skin folder of the test's own images and a 400 x 300 headless window whose paint manager
// hosts the controls under test; the window's MObject side receives their notifications.
class ControlSkinTest : public SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        host = std::make_unique<HostWindow>(CRect(0, 0, 400, 300));
    }
    void TearDown() override {
        host.reset();
        SkinTest::TearDown();
    }
    // Adds a control and asks for its first paint, as a window shown with it would.
    template <typename T, typename... Args>
    T* Add(Args... args) {
        auto* control = static_cast<T*>(host->manager.AddControl(new T(host.get(), args...)));
        control->UpdateControl(TRUE);
        return control;
    }
    // The window's surface after everything pending was painted.
    const Bitmap& Paint() {
        host->Drain();
        host->platform->UpdateWindow(host->hwnd);
        const Bitmap* surface = host->platform->GetSurface(host->hwnd);
        EXPECT_NE(surface, nullptr);
        static const Bitmap empty;
        return surface ? *surface : empty;
    }
    ARGB PixelAt(int x, int y) { return Paint().GetPixel(x, y); }
    // Real input through the back end's queue.
    void MoveTo(int x, int y, WPARAM keys = 0) {
        host->platform->InjectMouseMove(host->hwnd, POINT{x, y}, keys);
        host->Drain();
    }
    void Press(int x, int y) {
        MoveTo(x, y);
        host->platform->InjectButton(host->hwnd, WM_LBUTTONDOWN, POINT{x, y}, MK_LBUTTON);
        host->Drain();
    }
    void Release(int x, int y) {
        host->platform->InjectButton(host->hwnd, WM_LBUTTONUP, POINT{x, y});
        host->Drain();
    }
    void Wheel(int x, int y, int delta) {
        MoveTo(x, y);
        host->platform->InjectWheel(host->hwnd, delta, POINT{x, y});
        host->Drain();
    }
    // The notifications of one code, in order.
    std::vector<HostWindow::Note> Notes(UINT code) const {
        std::vector<HostWindow::Note> out;
        for (const auto& n : host->notes) {
            if (n.code == code) {
                out.push_back(n);
            }
        }
        return out;
    }
    // A strip of one-colour frames of w x h.
    void WriteStrip(const std::string& name, int w, int h, std::initializer_list<ARGB> frames) {
        Bitmap b(w * static_cast<int>(frames.size()), h);
        int f = 0;
        for (ARGB colour : frames) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    b.SetPixel(f * w + x, y, colour);
                }
            }
            ++f;
        }
        WriteImage(name, b);
    }

    std::unique_ptr<HostWindow> host;
};

}  // namespace Quorl::Testing
