// The lists page: combo boxes (twelve models, none chosen, disabled, one near the bottom of
// the window that opens upwards), a combo box of a radio group, the profile list with renaming
// in place (English and Russian rows), the general list and the colour combo.
#include <cstdio>
#include <memory>
#include <string>

#include "quorl/controls/button/MButton2.h"
#include "quorl/controls/combo/CColorCombo.h"
#include "quorl/controls/combo/MComboBox.h"
#include "quorl/controls/combo/MComboBox2.h"
#include "quorl/controls/list/DListBox.h"
#include "quorl/controls/list/MListBox.h"
#include "quorl/gallery/GalleryPage.h"
#include "quorl/gallery/ListsPageLayout.h"
#include "quorl/render/Canvas.h"

namespace Quorl::Gallery {
namespace {

using namespace ListsLayout;

// An id-0 caption that draws its text straight onto the target each time, with no cached bitmap.
// Text longer than its rectangle is cut with an ellipsis.
class Label : public MControlFont {
public:
    Label(MObject* parent, CRect rect, const wchar_t* text)
        : MControlFont(parent, 0, rect, text, TRUE, TRUE, FALSE) {
        m_textColor = Color(0xFF8FA6BE);
    }
    void DrawControl(Canvas& target, CRect) override {
        target.DrawText(m_title, m_rect, GetGDIFont(), m_textColor,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
};

// Each MComboBox built by Combo lists these in this order, so a selection index is an index here.
// For example, 11 is "Talvane Pulse Max".
const wchar_t* const kModels[12] = {
    L"Talvane Swift", L"Talvane Swift Mini", L"Talvane Arrow", L"Talvane Arrow Pro",
    L"Talvane Comet", L"Talvane Comet Air",  L"Talvane Nova",  L"Talvane Nova 2",
    L"Talvane Drift", L"Talvane Drift Pro",  L"Talvane Pulse", L"Talvane Pulse Max"};

class ListsPage : public GalleryPage {
public:
    // Caption and Combo read these two pointers, so they must be stored before either helper runs.
    void Build(MDialog& dialog, PaintManager& manager, CRect) override {
        m_dialog = &dialog;
        m_manager = &manager;
        Caption(20, 14, L"MComboBox: twelve models, none chosen, disabled");
        auto* models = Combo(kModelsId, ModelsRect(), L"img_combobox.png");
        // Starting on index 0 means two Down keys land on index 2. That is the "notify 50 2 2 0"
        // the window test expects.
        models->SetCurSel(0);
        // No SetCurSel here, so this combo shows no chosen model.
        Combo(kEmptyId, CRect(260, 40, 460, 70), L"img_combobox.png");
        auto* off = Combo(kDisabledId, CRect(480, 40, 680, 70), L"img_combobox.png");
        // The selection is made before disabling, so the disabled look still shows a chosen model.
        off->SetCurSel(3);
        off->SetEnabled(FALSE);

        Caption(20, 84, L"MComboBox2 with two MButton2 of its group \"MouseFunction\"");
        // The cast takes AddControl's result to be the control that was just passed in.
        auto* grouped = static_cast<MComboBox2*>(manager.AddControl(
            new MComboBox2(&dialog, kGroupComboId, CRect(20, 110, 240, 140), TRUE, TRUE)));
        grouped->SetImage(L"img_combobox2.png", 4);
        for (const wchar_t* key : {L"Left button", L"Right button", L"Middle button"}) {
            grouped->AddItem(key);
        }
        grouped->SetCurSel(1);
        // Ids 54 and 55 go to boxes 120 wide starting at x 260 and 390, with a 10-pixel gap.
        for (UINT i = 0; i < 2; ++i) {
            auto* button = static_cast<MButton2*>(manager.AddControl(
                new MButton2(&dialog, kGroupButtonId + i,
                             CRect(260 + 130 * int(i), 110, 380 + 130 * int(i), 140), TRUE, TRUE)));
            button->SetImage(L"img_button2.png", 4);
            button->SetTitle(i == 0 ? L"Macro" : L"Клавиша");
        }
        grouped->SetCheck(TRUE);

        Caption(20, 154, L"DListBox: right-click a row to rename it");
        auto* profiles = static_cast<DListBox*>(
            manager.AddControl(new DListBox(&dialog, kProfilesId, ProfilesRect(), TRUE)));
        profiles->SetFontWidth(16);
        profiles->EnableShowEdit(TRUE);
        for (const wchar_t* name :
             {L"Profile 1", L"Профиль 2", L"Gaming", L"Офис", L"Default profile",
              L"Профиль по умолчанию для работы", L"Travel", L"Вечер"}) {
            // Row 0, "Profile 1", is the row the window test renames. The text it types is
            // identical to row 1's name.
            profiles->AddString(name, 0);
        }
        profiles->SetCurSel(0);

        Caption(360, 154, L"MListBox");
        auto* colours = static_cast<MListBox*>(
            manager.AddControl(new MListBox(&dialog, kColoursId, CRect(360, 180, 680, 400), TRUE)));
        colours->SetFontWidth(14);
        // Item data runs from 1, so Red carries 1 and Cyan carries 5.
        LONG data = 1;
        for (const wchar_t* name : {L"Red", L"Green", L"Синий", L"Жёлтый", L"Cyan"}) {
            colours->AddString(name, data++, 0);
        }
        colours->SetCurSel(2);

        Caption(20, 414, L"CColorCombo: normal, open, disabled");
        for (int i = 0; i < 3; ++i) {
            // Ids 62 to 64 go to boxes 200 wide at x 20, 240 and 460.
            auto* swatch = static_cast<CColorCombo*>(manager.AddControl(
                new CColorCombo(&dialog, kColorComboId + UINT(i),
                                CRect(20 + 220 * i, 440, 220 + 220 * i, 470), TRUE, TRUE)));
            swatch->SetImage(L"img_combobox.png", 4);
            swatch->SetAreaColor(Color(i == 0 ? 0xFFE04030 : 0xFF30A0E0));
            if (i == 1) {
                swatch->SetIsOpen(TRUE);
            }
            if (i == 2) {
                swatch->SetEnabled(FALSE);
            }
        }

        // With BottomRect's top at 700, the caption sits at 674.
        Caption(20, BottomRect().top - 26, L"Near the bottom: its list opens above it");
        auto* bottom = Combo(kBottomId, BottomRect(), L"img_combobox.png");
        bottom->SetCurSel(11);
    }

    // The dialog has already printed the generic notify line. For the edit-end code the test
    // therefore reads "notify 60 …" and then "renamed <row> <text>", with lParam taken as the row
    // index.
    LRESULT OnNotify(MDialog& dialog, UINT id, UINT code, UINT, LONG lParam) override {
        // What a rename left, for the window tests that read the notifications back.
        if (id == kProfilesId && code == NOTIFY_EDITEND) {
            // Nothing is printed when the control is missing or is not a DListBox.
            if (auto* list = dynamic_cast<DListBox*>(dialog.GetControl(kProfilesId))) {
                std::printf("renamed %ld %s\n", static_cast<long>(lParam),
                            list->GetItemText(static_cast<int>(lParam)).ToUtf8().c_str());
                std::fflush(stdout);
            }
        }
        return 1;
    }

private:
    // Every caption is 660 wide and 22 high. One at x 20 ends at 680, the right edge of the widest
    // row of controls.
    void Caption(int x, int y, const wchar_t* text) {
        m_manager->AddControl(new Label(m_dialog, CRect(x, y, x + 660, y + 22), text));
    }
    // Image states are passed as 4, as for the other images on this page.
    MComboBox* Combo(UINT id, CRect rect, const wchar_t* image) {
        auto* combo = static_cast<MComboBox*>(
            m_manager->AddControl(new MComboBox(m_dialog, id, rect, TRUE, TRUE)));
        combo->SetImage(image, 4);
        for (const wchar_t* model : kModels) {
            combo->AddItem(model);
        }
        return combo;
    }

    MDialog* m_dialog = nullptr;
    PaintManager* m_manager = nullptr;
};

// Registers the page under "lists" at static initialisation, sized 700 by 760 from the layout
// header.
const GalleryPageEntry kLists("lists", L"Lists", {kPageWidth, kPageHeight},
                              [] { return std::unique_ptr<GalleryPage>(new ListsPage); });

}  // namespace
}  // namespace Quorl::Gallery
