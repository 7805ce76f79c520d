// The buttons page: every button and toggle in each of its states, with English and Russian
// titles and one title too long for its button. The top rows are live; the buttons marked
// "pinned" hold one state so that a screen grab shows it.
#include <memory>

#include "quorl/controls/button/CCheckButton.h"
#include "quorl/controls/button/CColorButton.h"
#include "quorl/controls/button/CHelpButton.h"
#include "quorl/controls/button/CIconButton.h"
#include "quorl/controls/button/CImageButton.h"
#include "quorl/controls/button/CRadioButton.h"
#include "quorl/controls/button/CSelectButton.h"
#include "quorl/controls/button/CSwitchButton.h"
#include "quorl/controls/button/CTextButton.h"
#include "quorl/controls/button/CTimerButton.h"
#include "quorl/controls/button/DownloadButton.h"
#include "quorl/controls/button/LongPressButton.h"
#include "quorl/controls/button/MButton.h"
#include "quorl/controls/button/MButton2.h"
#include "quorl/controls/button/MButton3.h"
#include "quorl/controls/button/TextCheckButton.h"
#include "quorl/controls/button/UpgradeButton.h"
#include "quorl/gallery/ButtonsPageLayout.h"
#include "quorl/gallery/GalleryPage.h"
#include "quorl/render/Canvas.h"

namespace Quorl::Gallery {
namespace {

using namespace ButtonsLayout;

// A line of text naming what is beside it.
class Label : public MControlFont {
public:
    // Every label gets control id 0 and a fixed text colour; the three flags are passed on to
    // MControlFont unchanged.
    Label(MObject* parent, CRect rect, const wchar_t* text)
        : MControlFont(parent, 0, rect, text, TRUE, TRUE, FALSE) {
        m_textColor = Color(0xFF8FA6BE);
    }
    // The clip rectangle is ignored and the title is drawn into the label's own rect on one line,
    // vertically centred; a title wider than the rect is cut with an ellipsis instead of wrapping.
    void DrawControl(Canvas& target, CRect) override {
        target.DrawText(m_title, m_rect, GetGDIFont(), m_textColor,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
};

// A button held in one visual state: input does not move it.
template <typename B>
class Pinned : public B {
public:
    // All constructor arguments go on to B unchanged, and only then is m_state overwritten, so the
    // state the button is built with is replaced by the one asked for.
    template <typename... Args>
    explicit Pinned(int state, Args&&... args) : B(std::forward<Args>(args)...) {
        this->m_state = state;
    }
    // Each mouse handler returns 0 without calling B's own handler, so hover, press and release
    // never reach the code that would change m_state.
    BOOL OnControlMouseMove(UINT, CPoint) override { return 0; }
    BOOL OnControlLButtonDown(UINT, CPoint) override { return 0; }
    BOOL OnControlLButtonUp(UINT, CPoint) override { return 0; }
};

class ButtonsPage : public GalleryPage {
public:
    // The dialog and manager must be stored before any section runs, because Add and Caption use
    // them. The sections then fill the page from top to bottom, with captions at y 14, 84, 148,
    // 218, 304 and 430. The rect argument is not used: the page's size comes from its registration
    // below.
    void Build(MDialog& dialog, PaintManager& manager, CRect) override {
        m_dialog = &dialog;
        m_manager = &manager;
        PushButtons();
        ImageAndIconButtons();
        TwoStateButtons();
        CheckBoxes();
        RadioButtons();
        SwitchesAndColours();
        Specialised();
    }

private:
    // The pointer comes back with its own type, so callers can add a control and call its setters
    // in one expression.
    template <typename T>
    T* Add(T* control) {
        m_manager->AddControl(control);
        return control;
    }
    // Each caption is 20 pixels tall. For example, Caption(20, 14, text, 860) gives CRect(20, 14,
    // 880, 34).
    void Caption(int x, int y, const wchar_t* text, int width = 420) {
        Add(new Label(m_dialog, CRect(x, y, x + width, y + 20), text));
    }
    // Skinned adds the control before it sets the image and frame count. It returns the control as
    // T*, so CImageButton or CCheckButton setters can still be called on the result.
    template <typename T>
    T* Skinned(T* b, const wchar_t* image, int frames) {
        Add(b)->SetImage(image, frames);
        return b;
    }
    // Push returns MButton*, whatever type it was given, which is why the UpgradeButton and
    // DownloadButton results further down are cast back.
    MButton* Push(MButton* b) { return Skinned(b, L"img_button.png", 4); }

    // The buttons are 110 wide and stand 10 apart on y 40 to 70, with ids 101 to 107. The first
    // one uses kApply and kApplyId from the layout header, because the window test clicks at that
    // rect and expects that id. The last two titles are far wider than 110 pixels.
    void PushButtons() {
        Caption(20, 14, L"MButton: normal, Russian, hover, pressed, disabled, a long title", 860);
        Push(new MButton(m_dialog, kApplyId, kApply, L"Apply", TRUE, TRUE));
        Push(new MButton(m_dialog, 102, CRect(140, 40, 250, 70), L"Применить", TRUE, TRUE));
        Push(new Pinned<MButton>(MButton::Hover, m_dialog, 103, CRect(260, 40, 370, 70), L"Hover",
                                 TRUE, TRUE));
        Push(new Pinned<MButton>(MButton::Pressed, m_dialog, 104, CRect(380, 40, 490, 70),
                                 L"Pressed", TRUE, TRUE));
        Push(new MButton(m_dialog, 105, CRect(500, 40, 610, 70), L"Disabled", TRUE, FALSE));
        Push(new MButton(m_dialog, 106, CRect(620, 40, 730, 70),
                         L"Apply these settings to every profile", TRUE, TRUE));
        Push(new MButton(m_dialog, 107, CRect(740, 40, 850, 70),
                         L"Применить ко всем профилям сразу", TRUE, TRUE));
    }

    void ImageAndIconButtons() {
        Caption(20, 84, L"CImageButton (bubble right, left), CIconButton, CHelpButton", 860);
        // Image buttons are 20 x 20 and stand 30 apart, at x 20, 50, 80, 110 and 140.
        auto* reset = Skinned(new CImageButton(m_dialog, 201, CRect(20, 110, 40, 130),
                                               L"Reset to defaults", TRUE, TRUE),
                              L"btn_reset.png", 4);
        reset->SetAlrBladderMode(CImageButton::BubbleRight);
        auto* more = Skinned(
            new CImageButton(m_dialog, 202, CRect(50, 110, 70, 130), L"Ещё настройки", TRUE, TRUE),
            L"btn_more.png", 4);
        more->SetAlrBladderMode(CImageButton::BubbleLeft);
        // These two hold states 1 and 2 and have empty titles. The icon table below uses the same
        // numbers for its Hover and Pressed entries.
        Skinned(
            new Pinned<CImageButton>(1, m_dialog, 203, CRect(80, 110, 100, 130), L"", TRUE, TRUE),
            L"btn_more.png", 4);
        Skinned(
            new Pinned<CImageButton>(2, m_dialog, 204, CRect(110, 110, 130, 130), L"", TRUE, TRUE),
            L"btn_more.png", 4);
        Skinned(new CImageButton(m_dialog, 205, CRect(140, 110, 160, 130), L"", TRUE, FALSE),
                L"btn_more.png", 4);

        const struct {
            UINT id;
            const wchar_t* title;
            const wchar_t* icon;
            int state;  // -1 live
            BOOL enabled;
        } icons[] = {{211, L"Record", L"icon/icon_rec.png", -1, TRUE},
                     {212, L"Стоп", L"icon/icon_stop_rec.png", -1, TRUE},
                     {213, L"Hover", L"icon/icon_rec.png", 1, TRUE},
                     {214, L"Pressed", L"icon/icon_rec.png", 2, TRUE},
                     {215, L"Disabled", L"icon/icon_rec.png", -1, FALSE}};
        // The icon buttons start at x 180 and step 120, so they sit at 180, 300, 420, 540 and 660.
        // The last one ends at 770, just before the help buttons at 790. Their 105 to 135 band
        // centres on y 120, the same line as the 110 to 130 image buttons.
        int x = 180;
        for (const auto& i : icons) {
            const CRect r(x, 105, x + 110, 135);
            // Both branches give a CIconButton*, so a live button and a pinned one are set up by
            // the same lines that follow.
            CIconButton* b = i.state < 0 ? new CIconButton(m_dialog, i.id, r, i.title, TRUE, TRUE)
                                         : new Pinned<CIconButton>(i.state, m_dialog, i.id, r,
                                                                   i.title, TRUE, TRUE);
            Skinned(b, L"img_button.png", 4);
            b->SetIconImage(i.icon, 4);
            // The first rect runs from 28 to 110 across and 0 to 30 down, which matches the 110 x
            // 30 button. The second rect is 16 x 16 at (10, 7), to the left of it.
            b->SetTextRect(CRect(28, 0, 110, 30), CRect(10, 7, 26, 23));
            // Every entry is built enabled, and the table's flag is applied afterwards.
            b->SetEnabled(i.enabled);
            x += 120;
        }
        Skinned(new CHelpButton(m_dialog, 221, CRect(790, 110, 810, 130),
                                L"Lift-off distance: how high the mouse may be lifted "
                                L"before the sensor stops tracking",
                                TRUE, TRUE),
                L"img_help.png", 4);
        Skinned(new CHelpButton(m_dialog, 222, CRect(820, 110, 840, 130),
                                L"Скорость опроса: сколько раз в секунду мышь сообщает о себе",
                                TRUE, TRUE),
                L"img_help.png", 4);
    }

    void TwoStateButtons() {
        Caption(20, 148, L"MButton3 (toggle) and MButton2 (one of a group): off, on, disabled",
                860);
        // MButton3 and MButton2 take no title in their constructors, so the lambda sets the title
        // after skinning. MButton2 objects pass through the same MButton3* parameter.
        auto toggle = [&](MButton3* b, const wchar_t* title) {
            Skinned(b, L"img_button2.png", 4);
            b->SetTitle(title);
            return b;
        };
        toggle(new MButton3(m_dialog, 301, CRect(20, 174, 120, 204), TRUE, TRUE), L"Toggle");
        toggle(new MButton3(m_dialog, 302, CRect(130, 174, 230, 204), TRUE, TRUE), L"Вкл")
            ->SetCheck(TRUE);
        toggle(new MButton3(m_dialog, 303, CRect(240, 174, 340, 204), TRUE, FALSE), L"Disabled");
        const wchar_t* functions[] = {L"Left", L"Правая", L"Middle"};
        // The three group buttons have ids 311 to 313 and sit at x 380, 490 and 600. Only the
        // first is checked; the disabled one follows at 710 with id 314.
        for (int i = 0; i < 3; ++i) {
            auto* b =
                toggle(new MButton2(m_dialog, 311 + i,
                                    CRect(380 + 110 * i, 174, 480 + 110 * i, 204), TRUE, TRUE),
                       functions[i]);
            if (i == 0) {
                b->SetCheck(TRUE);
            }
        }
        toggle(new MButton2(m_dialog, 314, CRect(710, 174, 810, 204), TRUE, FALSE), L"Disabled");
    }

    void CheckBoxes() {
        Caption(20, 218, L"CCheckButton: off, on, hover, disabled off and on, a long title");
        const struct {
            UINT id;
            const wchar_t* title;
            BOOL checked;
            BOOL enabled;
            int pinned;
        } boxes[] = {{231, L"Angle snapping", FALSE, TRUE, -1},
                     {232, L"Включить подсветку", TRUE, TRUE, -1},
                     {233, L"Hover", FALSE, TRUE, 1},
                     {234, L"Disabled", FALSE, FALSE, -1},
                     {235, L"Отключено", TRUE, FALSE, -1},
                     {236, L"Lock the left button against every reassignment", TRUE, TRUE, -1}};
        // The count of 6 is the number of entries in boxes. Each box is 130 wide and steps 140,
        // from 20 to 150 for the first and 720 to 850 for the last.
        for (int i = 0; i < 6; ++i) {
            const auto& b = boxes[i];
            const CRect r(20 + 140 * i, 244, 150 + 140 * i, 268);
            CCheckButton* c =
                b.pinned < 0
                    ? new CCheckButton(m_dialog, b.id, r, b.title, TRUE, TRUE)
                    : new Pinned<CCheckButton>(b.pinned, m_dialog, b.id, r, b.title, TRUE, TRUE);
            // Check boxes use 8 frames where push buttons use 4.
            Skinned(c, L"btn_checkbox.png", 8);
            // The check state comes from the table before the enabled flag is applied, so the two
            // disabled boxes show both off and on.
            c->SetCheck(b.checked);
            c->SetEnabled(b.enabled);
        }
    }

    // The first group uses kRadioFirstId and RadioRect, so its ids are 401 to 403 on y 330 to 354,
    // 358 to 382 and 386 to 410. The window test starts from this layout, with the first button
    // checked.
    void RadioButtons() {
        Caption(20, 304, L"CRadioButton: two groups, and a disabled one");
        const wchar_t* speeds[] = {L"Slow", L"Medium", L"Быстро"};
        for (int i = 0; i < 3; ++i) {
            auto* r = Skinned(
                new CRadioButton(m_dialog, kRadioFirstId + i, RadioRect(i), speeds[i], TRUE, TRUE),
                L"btn_radiobox.png", 8);
            // Buttons that share a group name form one group; the second group below uses "mode"
            // and checks its second button instead.
            r->SetGroupName(L"speed");
            if (i == 0) {
                r->SetCheck(TRUE);
            }
        }
        const wchar_t* modes[] = {L"Обычный режим", L"Game mode"};
        for (int i = 0; i < 2; ++i) {
            auto* r = Skinned(
                new CRadioButton(m_dialog, 411 + i, CRect(240, 330 + 28 * i, 420, 354 + 28 * i),
                                 modes[i], TRUE, TRUE),
                L"btn_radiobox.png", 8);
            r->SetGroupName(L"mode");
            if (i == 1) {
                r->SetCheck(TRUE);
            }
        }
        auto* off = Skinned(new CRadioButton(m_dialog, 421, CRect(240, 386, 420, 410),
                                             L"Disabled, checked", TRUE, TRUE),
                            L"btn_radiobox.png", 8);
        // A group name of its own keeps this button apart from both groups above. It is checked
        // before it is disabled.
        off->SetGroupName(L"alone");
        off->SetCheck(TRUE);
        off->SetEnabled(FALSE);
    }

    void SwitchesAndColours() {
        Caption(460, 304, L"CSwitchButton: off, on, disabled off and on");
        // i % 2 and i < 2 give the four cases in order: i = 0 is off and enabled, 1 is on and
        // enabled, 2 is off and disabled, 3 is on and disabled. Each switch is 44 wide and steps
        // 60.
        for (int i = 0; i < 4; ++i) {
            auto* s = Add(new CSwitchButton(
                m_dialog, 501 + i, CRect(460 + 60 * i, 330, 504 + 60 * i, 352), TRUE, TRUE));
            s->SetImage(L"img_switch_btn_on.png", L"img_switch_btn_off.png", 4);
            s->SetCheck(i % 2);
            s->SetEnabled(i < 2);
        }
        Caption(460, 366, L"CColorButton: a group of six, one disabled");
        const COLORREF colours[] = {0x4048E0, 0x40C8E0, 0x60C860, 0xE0A040, 0xC040A0, 0xFFFFFF};
        // The swatches are 26 wide and step 34, from 460 to 486 for the first and 630 to 656 for
        // the sixth. All six share the "colours" group; the second is checked and the sixth is
        // disabled.
        for (int i = 0; i < 6; ++i) {
            auto* c = Add(new CColorButton(
                m_dialog, 511 + i, CRect(460 + 34 * i, 392, 486 + 34 * i, 418), TRUE, TRUE));
            c->SetColor(colours[i]);
            c->SetGroupName(L"colours");
            if (i == 1) {
                c->SetCheck(TRUE);
            }
            if (i == 5) {
                c->SetEnabled(FALSE);
            }
        }
    }

    void Specialised() {
        Caption(20, 430,
                L"CTextButton, CSelectButton, TextCheckButton, UpgradeButton, "
                L"DownloadButton, LongPressButton, CTimerButton",
                860);
        // The text button gets no image: it is added directly and given four colours instead.
        auto* text = Add(
            new CTextButton(m_dialog, 601, CRect(20, 456, 130, 486), L"Text button", TRUE, TRUE));
        text->SetTextButtonColor(Color(0xFFB8D3EF), Color(0xFFFFFFFF), Color(0xFF7F9AB6),
                                 Color(0xFF505050));
        // The select button is skinned with the checkbox image and 8 frames, and it starts
        // checked.
        auto* select = Skinned(
            new CSelectButton(m_dialog, 602, CRect(140, 456, 270, 486), L"Выбрать", TRUE, TRUE),
            L"btn_checkbox.png", 8);
        select->SetCheck(TRUE);
        Add(new TextCheckButton(m_dialog, 603, CRect(280, 456, 390, 486), L"Text check", TRUE,
                                TRUE));
        // Push hands back an MButton*, so the cast recovers UpgradeButton before its status can be
        // set.
        auto* upgrade = Push(
            new UpgradeButton(m_dialog, 604, CRect(400, 456, 510, 486), L"Upgrade", TRUE, TRUE));
        static_cast<UpgradeButton*>(upgrade)->SetUpgradeStatus(UpgradeButton::StatusAvailable);
        auto* download = static_cast<DownloadButton*>(Push(
            new DownloadButton(m_dialog, 605, CRect(520, 456, 630, 486), L"Загрузка", TRUE, TRUE)));
        // The download button is given a progress value of 40.
        download->SetDownloadProcess(40);
        Push(new LongPressButton(m_dialog, 606, CRect(640, 456, 750, 486), L"Hold me", TRUE, TRUE));
        Push(new CTimerButton(m_dialog, 607, CRect(760, 456, 870, 486), L"Timer", TRUE, TRUE));
    }

    // Both pointers stay null until Build runs, and every helper needs them.
    MDialog* m_dialog = nullptr;
    PaintManager* m_manager = nullptr;
};

// The page is registered under the key "buttons" with a size of 900 x 510; the window test opens
// it with --open buttons. The lambda creates a new ButtonsPage each time it is called.
const GalleryPageEntry kButtonsPage("buttons", L"Buttons", {900, 510},
                                    [] { return std::unique_ptr<GalleryPage>(new ButtonsPage); });

}  // namespace
}  // namespace Quorl::Gallery
