// The button map page: the map over both model pictures (at the design's scale and at 0.8),
// with the buttons and anchor points of the models' description files, and the button list
// beside each with the buttons' default functions; the macro list and the
// steps of one macro, a key's press and release highlighted together; a double click on a
// step opens its editor, which the page fills with "Ctrl" and whose text becomes the step's.
#include <cstdio>

#include "quorl/controls/picture/MPicture.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/device/CRecordList.h"
#include "quorl/device/MacroList.h"
#include "quorl/device/MouseCtrl.h"
#include "quorl/device/MouseKeyCtrl.h"
#include "quorl/gallery/GalleryPage.h"

namespace Quorl::Gallery {
namespace {

// The buttons as data/device/*.xml lists them (both models share them): name, function,
// key value, direction and the rect's a#b#c.
struct Button {
    const wchar_t* name;
    const wchar_t* function;
    int keyValue;
    int direction;
    int a, b, c;
};
constexpr Button kButtons[] = {
    {L"Left button", L"Left click", 0, 0, 120, 265, 55},
    {L"Right button", L"Right click", 2, 1, 365, 470, 55},
    {L"Wheel button", L"Middle click", 1, 1, 315, 470, 130},
    {L"Back button", L"Back", 3, 0, 120, 213, 230},
    {L"Forward button", L"Forward", 4, 0, 120, 213, 180},
    {L"Wheel up", L"Scroll Up", 14, 1, 315, 470, 95},
    {L"Wheel down", L"Scroll Down", 13, 1, 315, 470, 165},
    {L"DPI button", L"DPI cycle", 7, 1, 315, 470, 215},
};

// The map's design size; the picture lies 205 right of and 10 above the map's origin.
constexpr int kMapWidth = 600;
constexpr int kMapHeight = 360;

class ButtonMapPage : public GalleryPage {
public:
    void Build(MDialog& dialog, PaintManager& manager, CRect) override {
        Model(dialog, manager, CPoint(20, 20), 1.0f, L"device/veyra_mouse.png", 0);
        Model(dialog, manager, CPoint(20, 380), 0.8f, L"device/veyralite_mouse.png", 100);
        Macros(dialog, manager, CRect(715, 380, 890, 680));
        m_steps = Steps(dialog, manager, CRect(900, 20, 1280, 680));
    }

    // The step list's editor, as the macro page would fill and read it.
    LRESULT OnNotify(MDialog&, UINT id, UINT code, UINT, LONG lParam) override {
        if (id != kStepsId) {
            return 1;
        }
        if (code == NOTIFY_EDITBEGIN) {
            m_steps->SetEditText(L"Ctrl");
        } else if (code == NOTIFY_EDITEND) {
            CString text;
            int type = 0, value = 0, stamp = 0;
            if (m_steps->GetRecordInfo(lParam, text, type, value, stamp)) {
                m_steps->SetRecordInfo(lParam, m_steps->GetEditText(), type, value, stamp);
                std::printf("step %ld %ls\n", static_cast<long>(lParam),
                            m_steps->GetEditText().GetString());
                std::fflush(stdout);
            }
        }
        return 1;
    }

private:
    static constexpr UINT kStepsId = 860;
    CRecordList* m_steps = nullptr;

    static CRecordList* Steps(MDialog& dialog, PaintManager& manager, CRect rect) {
        auto* list = static_cast<CRecordList*>(
            manager.AddControl(new CRecordList(&dialog, kStepsId, rect, TRUE)));
        list->EnableShowEdit(TRUE);
        list->SetImage(L"icon\\icon_record.png", 6);
        list->SetMoreImage(L"btn_more.png", 4);
        struct Step {
            const wchar_t* text;
            int type, value, stamp;
        };
        const Step steps[] = {
            {L"A", 2, 65, 1},          {L"50 ms", 1, 50, 2}, {L"A", 3, 65, 1},
            {L"Left button", 4, 1, 3}, {L"20 ms", 1, 20, 4}, {L"Left button", 5, 1, 3},
            {L"Shift", 2, 16, 5},      {L"B", 2, 66, 6},     {L"10 ms", 1, 10, 7},
            {L"B", 3, 66, 6},          {L"Shift", 3, 16, 5}, {L"100 ms", 1, 100, 8},
        };
        for (const Step& s : steps) {
            list->AddString(s.text, s.type, s.value, s.stamp);
        }
        list->SetCurSel(6);
        list->SetTimeStampSelect(5);
        return list;
    }

    static void Macros(MDialog& dialog, PaintManager& manager, CRect rect) {
        auto* list =
            static_cast<MacroList*>(manager.AddControl(new MacroList(&dialog, 850, rect, TRUE)));
        list->SetImage(L"btn_more.png", 4);
        list->SetFontWidth(12);
        list->EnableShowEdit(TRUE);
        for (int i = 0; i < 12; ++i) {
            list->AddString(CString::Formatted(L"Macro %d", i + 1), 0);
        }
        list->SetCurSel(1);
    }

    static void Model(MDialog& dialog, PaintManager& manager, CPoint origin, float s,
                      const wchar_t* picture, UINT base) {
        auto S = [s](int v) { return static_cast<int>(v * s); };
        auto* mouse = static_cast<MPicture*>(
            manager.AddControl(new MPicture(&dialog, 800 + base,
                                            CRect(origin.x + S(205), origin.y + S(10),
                                                  origin.x + S(205 + 220), origin.y + S(10 + 340)),
                                            TRUE, TRUE)));
        mouse->SetImage(picture, 1);
        mouse->SetShowMode(SHOW_MODE_STRETCH, 0);
        // Added after the picture, so that it draws over it.
        auto* map = static_cast<MouseCtrl*>(manager.AddControl(new MouseCtrl(
            &dialog, 801 + base,
            CRect(origin.x, origin.y, origin.x + S(kMapWidth), origin.y + S(kMapHeight)), TRUE)));
        // Four state frames like the buttons'; the map uses the first two.
        map->SetImage(L"img_key_bkg.png", 4);
        map->SetScaleValue(s);
        map->SetFontWidth(S(12));
        const int left = origin.x + S(kMapWidth) + 20;
        const int rowHeight = 6 + S(27);
        const int count = static_cast<int>(std::size(kButtons));
        auto* list = static_cast<MouseKeyCtrl*>(manager.AddControl(new MouseKeyCtrl(
            &dialog, 802 + base, CRect(left, origin.y, left + S(220), origin.y + count * rowHeight),
            TRUE)));
        list->SetScaleValue(s);
        list->SetFontWidth(S(12));
        for (const Button& b : kButtons) {
            map->AddItem(b.name, b.keyValue, b.direction, CPoint(b.a, b.c), CPoint(b.b, b.c));
            list->AddItem(b.name, b.function, b.keyValue);
        }
        map->SetSelectItem(0);
        list->SetSelectItem(0);
    }
};

const GalleryPageEntry kButtonMap("buttonmap", L"Button map", {1300, 700},
                                  [] { return std::unique_ptr<GalleryPage>(new ButtonMapPage()); });

}  // namespace
}  // namespace Quorl::Gallery
