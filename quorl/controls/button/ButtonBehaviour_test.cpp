// What the buttons notify and how their state moves under input, groups, focus and timers.
#include <gtest/gtest.h>

#include <functional>

#include "quorl/controls/button/ButtonTestSupport.h"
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
#include "quorl/controls/button/LongPressButton.h"
#include "quorl/controls/button/MButton.h"
#include "quorl/controls/button/MButton2.h"
#include "quorl/controls/button/MButton3.h"
#include "quorl/controls/button/UpgradeButton.h"
#include "quorl/core/ControlRegistry.h"
#include "quorl/platform/VirtualKeys.h"
#include "quorl/window/MAirBladder.h"

namespace Quorl {
namespace {

using Testing::ButtonTest;
using Testing::HostWindow;

using Notes = std::vector<std::pair<UINT, LONG>>;  // code, lParam

// The button fixture with a filter over the notes the host window recorded.
class ButtonInput : public ButtonTest {
protected:
    // Keeps the code and lParam of each recorded note whose id matches, in the order they arrived,
    // so one test can hold several controls and check each one's notes on its own.
    Notes Codes(UINT id) const {
        Notes out;
        for (const auto& n : host->notes) {
            if (n.id == id) {
                out.emplace_back(n.code, n.lParam);
            }
        }
        return out;
    }
};

// The button's rectangle spans x 40 to 140 and y 40 to 70, so kIn at (60, 55) lies inside it and
// kOut at (300, 250) lies outside it.
const CRect kRect(40, 40, 140, 70);
const CPoint kIn(60, 55);
const CPoint kOut(300, 250);

// Each case builds one button class with id 5, along with the notes one click inside should bring:
// push-like classes send code 1 and then code 2, the check and radio buttons send only code 2, and
// the switch sends code 2 with lParam 1, which is its new checked value.
TEST_F(ButtonInput, ClicksNotifyByClass) {
    struct Case {
        const char* name;
        std::function<MControl*()> make;
        Notes click;  // a press and a release inside
    };
    const Case cases[] = {
        {"MButton",
         [&] { return Add(new MButton(host.get(), 5, kRect, L"b", TRUE, TRUE)); },
         {{1, 0}, {2, 0}}},
        {"CImageButton",
         [&] { return Add(new CImageButton(host.get(), 5, kRect, L"b", TRUE, TRUE)); },
         {{1, 0}, {2, 0}}},
        {"CIconButton",
         [&] { return Add(new CIconButton(host.get(), 5, kRect, L"b", TRUE, TRUE)); },
         {{1, 0}, {2, 0}}},
        {"MButton3",
         [&] { return Add(new MButton3(host.get(), 5, kRect, TRUE, TRUE)); },
         {{1, 0}, {2, 0}}},
        {"CCheckButton",
         [&] { return Add(new CCheckButton(host.get(), 5, kRect, L"b", TRUE, TRUE)); },
         {{2, 0}}},
        {"CRadioButton",
         [&] { return Add(new CRadioButton(host.get(), 5, kRect, L"b", TRUE, TRUE)); },
         {{2, 0}}},
        {"CColorButton",
         [&] { return Add(new CColorButton(host.get(), 5, kRect, TRUE, TRUE)); },
         {{1, 0}, {2, 0}}},
        {"CSwitchButton",
         [&] { return Add(new CSwitchButton(host.get(), 5, kRect, TRUE, TRUE)); },
         {{2, 1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The controls and notes are cleared between cases, so each class starts in an empty
        // window with no notes left from the class before it.
        host->manager.ClearControls();
        host->notes.clear();
        // The pointer starts outside, so it enters the new button rather than already resting on
        // it when the button is added.
        Move(kOut);
        MControl* c = k.make();
        Click(kIn);
        EXPECT_EQ(Codes(5), k.click);
        // Press inside, leave, release outside: nothing more, and the resting look.
        host->notes.clear();
        Move(kIn);
        Press(kIn);
        host->notes.clear();
        // This move carries MK_LBUTTON, so the button sees a drag out with the mouse button still
        // held, not a plain hover.
        host->platform->InjectMouseMove(host->hwnd, kOut, MK_LBUTTON);
        Release(kOut);
        EXPECT_EQ(Codes(5), Notes{});
        // Every listed class must be a StateButton, because the pressed flag and the state are
        // read through that type.
        auto* sb = dynamic_cast<StateButton*>(c);
        ASSERT_NE(sb, nullptr);
        EXPECT_FALSE(sb->IsPressed());
        const int rest = sb->GetState();
        EXPECT_TRUE(rest == 0 || rest == 4 || rest == 2) << rest;  // unchecked or checked look
        // Press outside, release inside: nothing.
        Press(kOut);
        Move(kIn);
        Release(kIn);
        EXPECT_EQ(Codes(5), Notes{});
        // Disabled: no input at all.
        c->SetEnabled(FALSE);
        Click(kIn);
        EXPECT_EQ(Codes(5), Notes{});
    }
}

// While the pointer is inside, the push button shows the Hover state and the hand cursor; once the
// pointer leaves, it goes back to Normal and the arrow.
TEST_F(ButtonInput, PushButtonTakesTheHandCursorInsideAndGivesItBack) {
    auto* b = Add(new MButton(host.get(), 5, kRect, L"b", TRUE, TRUE));
    Move(kIn);
    EXPECT_EQ(host->platform->GetCursor(host->hwnd), CursorShape::Hand);
    EXPECT_EQ(b->GetState(), MButton::Hover);
    Move(kOut);
    EXPECT_EQ(host->platform->GetCursor(host->hwnd), CursorShape::Arrow);
    EXPECT_EQ(b->GetState(), MButton::Normal);
}

// Each radio sits in a row 30 px below the one before it, so row 0 covers y 10 to 34 and row 1
// covers y 40 to 64. That puts the click at (50, 52) on a2. The panel holds a radio of its own
// that also carries group name A.
TEST_F(ButtonInput, RadioGroupsAreExclusiveWithinOneParentOnly) {
    auto radio = [&](MObject* parent, UINT id, int row, const wchar_t* group) {
        auto* r = new CRadioButton(parent, id, CRect(10, 10 + 30 * row, 110, 34 + 30 * row), L"r",
                                   TRUE, TRUE);
        r->SetGroupName(group);
        return r;
    };
    CRadioButton* a1 = Add(radio(host.get(), 11, 0, L"A"));
    CRadioButton* a2 = Add(radio(host.get(), 12, 1, L"A"));
    CRadioButton* a3 = Add(radio(host.get(), 13, 2, L"A"));
    CRadioButton* b1 = Add(radio(host.get(), 21, 3, L"B"));
    auto* panel = host->Add(30, CRect(200, 0, 400, 300));
    auto* inner = static_cast<CRadioButton*>(panel->AddControl(radio(panel, 31, 0, L"A")));
    inner->SetRect(CRect(210, 10, 310, 34));
    // SetCheck answers the value the radio now holds, so TRUE here confirms that the check was
    // taken.
    ASSERT_EQ(a1->SetCheck(TRUE), TRUE);
    b1->SetCheck(TRUE);
    inner->SetCheck(TRUE);
    EXPECT_TRUE(a1->GetCheck());

    Click(CPoint(50, 52));  // a2
    EXPECT_TRUE(a2->GetCheck());
    EXPECT_FALSE(a1->GetCheck());
    EXPECT_FALSE(a3->GetCheck());
    EXPECT_TRUE(b1->GetCheck());
    EXPECT_TRUE(inner->GetCheck());
    EXPECT_EQ(Codes(12), (Notes{{2, 0}}));
    EXPECT_EQ(Codes(11), Notes{});  // the unchecked partner is not told
    // State 0 is a1's unchecked look, which shows that the group reset also redraws the partner.
    EXPECT_EQ(a1->GetState(), 0);

    // A click on the checked one keeps it checked and still notifies.
    host->notes.clear();
    Click(CPoint(50, 52));
    EXPECT_TRUE(a2->GetCheck());
    EXPECT_EQ(Codes(12), (Notes{{2, 0}}));

    // SetCheck resets the group too; inside the panel only the panel's group.
    a3->SetCheck(TRUE);
    EXPECT_FALSE(a2->GetCheck());
    auto* inner2 = static_cast<CRadioButton*>(panel->AddControl(radio(panel, 32, 1, L"A")));
    inner2->SetRect(CRect(210, 40, 310, 64));
    inner2->SetCheck(TRUE);
    EXPECT_FALSE(inner->GetCheck());
    EXPECT_TRUE(a3->GetCheck());
    // Across all the clicks and SetCheck calls, exactly one radio of group A on the host must
    // still be checked.
    int checked = 0;
    for (CRadioButton* r : {a1, a2, a3}) {
        checked += r->GetCheck();
    }
    EXPECT_EQ(checked, 1);
}

// m1 and m2 keep the default group while the third button gets its own name. Because of that,
// checking m2, which spans x 70 to 120 and so contains the click at (90, 20), unchecks m1 only.
TEST_F(ButtonInput, MButton2AndColourButtonsResetTheirGroups) {
    auto* m1 = Add(new MButton2(host.get(), 1, CRect(10, 10, 60, 30), TRUE, TRUE));
    auto* m2 = Add(new MButton2(host.get(), 2, CRect(70, 10, 120, 30), TRUE, TRUE));
    auto* other = Add(new MButton2(host.get(), 3, CRect(130, 10, 180, 30), TRUE, TRUE));
    other->SetGroupName(L"Other");
    m1->SetCheck(TRUE);
    other->SetCheck(TRUE);
    Click(CPoint(90, 20));
    EXPECT_TRUE(m2->GetCheck());
    EXPECT_FALSE(m1->GetCheck());
    EXPECT_TRUE(other->GetCheck());
    Click(CPoint(90, 20));  // never unchecks itself
    EXPECT_TRUE(m2->GetCheck());

    // The swatches span x 10 to 30, 40 to 60 and 70 to 90, so the click at (50, 60) lands on c2.
    auto* c1 = Add(new CColorButton(host.get(), 4, CRect(10, 50, 30, 70), TRUE, TRUE));
    auto* c2 = Add(new CColorButton(host.get(), 5, CRect(40, 50, 60, 70), TRUE, TRUE));
    auto* hidden = Add(new CColorButton(host.get(), 6, CRect(70, 50, 90, 70), TRUE, TRUE));
    hidden->SetCheck(TRUE);
    hidden->SetVisible(FALSE);
    c1->SetCheck(TRUE);
    Click(CPoint(50, 60));
    EXPECT_TRUE(c2->GetCheck());
    EXPECT_FALSE(c1->GetCheck());
    EXPECT_TRUE(hidden->GetCheck());  // only visible, enabled swatches take part
    // The pointer moves away after the click to show that losing the hover does not drop the
    // Checked look.
    Move(kOut);
    EXPECT_EQ(c2->GetState(), CColorButton::Checked);  // the chosen colour stays marked
}

// Each case pairs a setter with a getter. All six controls are disabled first, and only the switch
// applies a value while disabled: it answers 1 and holds it, while the others answer 0 and stay
// unchecked.
TEST_F(ButtonInput, SetCheckAnswersTheValueAndKeepsItWhileDisabled) {
    struct Case {
        const char* name;
        std::function<BOOL(BOOL)> set;
        std::function<BOOL()> get;
        bool appliesWhileDisabled;
    };
    auto* check = Add(new CCheckButton(host.get(), 1, kRect, L"c", TRUE, TRUE));
    auto* radio = Add(new CRadioButton(host.get(), 2, kRect, L"r", TRUE, TRUE));
    auto* b3 = Add(new MButton3(host.get(), 3, kRect, TRUE, TRUE));
    auto* b2 = Add(new MButton2(host.get(), 4, kRect, TRUE, TRUE));
    auto* colour = Add(new CColorButton(host.get(), 5, kRect, TRUE, TRUE));
    auto* sw = Add(new CSwitchButton(host.get(), 6, kRect, TRUE, TRUE));
    const Case cases[] = {
        {"check", [&](BOOL v) { return check->SetCheck(v); }, [&] { return check->GetCheck(); },
         false},
        {"radio", [&](BOOL v) { return radio->SetCheck(v); }, [&] { return radio->GetCheck(); },
         false},
        {"MButton3", [&](BOOL v) { return b3->SetCheck(v); }, [&] { return b3->GetCheck(); },
         false},
        {"MButton2", [&](BOOL v) { return b2->SetCheck(v); }, [&] { return b2->GetCheck(); },
         false},
        {"colour", [&](BOOL v) { return colour->SetCheck(v); }, [&] { return colour->GetCheck(); },
         false},
        {"switch", [&](BOOL v) { return sw->SetCheck(v); }, [&] { return sw->GetCheck(); }, true},
    };
    for (MControl* c : std::initializer_list<MControl*>{check, radio, b3, b2, colour, sw}) {
        c->SetEnabled(FALSE);
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const BOOL expected = k.appliesWhileDisabled ? 1 : 0;
        EXPECT_EQ(k.set(TRUE), expected);
        EXPECT_EQ(k.get(), expected);
    }
    for (MControl* c : std::initializer_list<MControl*>{check, radio, b3, b2, colour, sw}) {
        c->SetEnabled(TRUE);
    }
    // Once the controls are enabled, setting TRUE twice answers 1 both times, so the value held is
    // reported whether or not it changed.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.set(TRUE), 1);
        EXPECT_EQ(k.set(TRUE), 1);
    }
    // Unchecking answers the new value, 0, and brings the check box back to its unchecked state.
    EXPECT_EQ(check->SetCheck(FALSE), 0);
    EXPECT_EQ(check->GetState(), 0);
    EXPECT_TRUE(host->notes.empty());  // setting never notifies
}

// Two clicks send {2, 1} and then {2, 0}, because lParam carries the value after the flip. The
// SetCheck that follows adds no note, so the count stays at 2.
TEST_F(ButtonInput, SwitchCarriesItsNewValueInLParam) {
    auto* sw = Add(new CSwitchButton(host.get(), 6, kRect, TRUE, TRUE));
    Click(kIn);
    EXPECT_TRUE(sw->GetCheck());
    Click(kIn);
    EXPECT_FALSE(sw->GetCheck());
    EXPECT_EQ(Codes(6), (Notes{{2, 1}, {2, 0}}));
    sw->SetCheck(TRUE);
    EXPECT_EQ(Codes(6).size(), 2u);
    // With the focus, Space flips it as a click does; without it, nothing.
    host->manager.SetFocusControl(nullptr);
    host->platform->InjectKey(host->hwnd, VK_SPACE, true, U' ');
    host->Drain();
    EXPECT_TRUE(sw->GetCheck());
    host->manager.SetFocusControl(sw);
    host->platform->InjectKey(host->hwnd, VK_SPACE, true, U' ');
    host->Drain();
    EXPECT_FALSE(sw->GetCheck());
    EXPECT_EQ(Codes(6), (Notes{{2, 1}, {2, 0}, {2, 0}}));
}

// Space and Enter act on the focused box as a click does, so its owner hears the same note.
TEST_F(ButtonInput, SpaceTogglesOnlyTheFocusedCheckBox) {
    auto* focused = Add(new CCheckButton(host.get(), 1, CRect(10, 10, 110, 30), L"a", TRUE, TRUE));
    auto* other = Add(new CCheckButton(host.get(), 2, CRect(10, 40, 110, 60), L"b", TRUE, TRUE));
    auto* select = Add(new CSelectButton(host.get(), 3, CRect(10, 70, 110, 90), L"s", TRUE, TRUE));
    auto* radio = Add(new CRadioButton(host.get(), 4, CRect(10, 100, 110, 120), L"r", TRUE, TRUE));
    // Sends Space down with its character, then Space up, then drains, so the handlers have run
    // before anything is checked.
    auto space = [&] {
        host->platform->InjectKey(host->hwnd, VK_SPACE, true, U' ');
        host->platform->InjectKey(host->hwnd, VK_SPACE, false);
        host->Drain();
    };
    Click(CPoint(20, 20));  // the click focuses it and toggles it on
    // The box counts as a Space toggle while it holds the focus; after the focus moves to the
    // select button, it no longer does.
    ASSERT_TRUE(focused->IsSpaceToggle());
    host->notes.clear();
    space();
    EXPECT_FALSE(focused->GetCheck());
    EXPECT_FALSE(other->GetCheck());
    EXPECT_EQ(Codes(1), (Notes{{2, 0}}));
    space();
    EXPECT_TRUE(focused->GetCheck());
    EXPECT_EQ(Codes(1), (Notes{{2, 0}, {2, 0}}));
    EXPECT_EQ(Codes(2), Notes{});

    // A focused select button also checks itself on Space and notifies, while the box that lost
    // the focus keeps its value.
    host->manager.SetFocusControl(select);
    EXPECT_FALSE(focused->IsSpaceToggle());
    space();
    EXPECT_TRUE(select->GetCheck());
    EXPECT_EQ(Codes(3), (Notes{{2, 0}}));
    EXPECT_TRUE(focused->GetCheck());

    // A radio button only ever checks itself from the keyboard.
    host->manager.SetFocusControl(radio);
    // Two presses of Space leave the radio checked, yet each press still sends a note.
    space();
    space();
    EXPECT_TRUE(radio->GetCheck());
    EXPECT_EQ(Codes(4), (Notes{{2, 0}, {2, 0}}));

    // A disabled box ignores its key (the focus has moved on from it).
    radio->SetEnabled(FALSE);
    host->notes.clear();
    space();
    EXPECT_EQ(Codes(4), Notes{});
}

TEST_F(ButtonInput, KeysPressTheFocusedButtonAndArrowsWalkARadioGroup) {
    auto* push = Add(new CTextButton(host.get(), 1, CRect(10, 10, 110, 30), L"p", TRUE, TRUE));
    CRadioButton* radios[3];
    for (int i = 0; i < 3; ++i) {
        // Listed out of reading order: the arrows follow the places.
        const int row = (i + 1) % 3;
        radios[i] = static_cast<CRadioButton*>(Add(new CRadioButton(
            host.get(), 10 + i, CRect(10, 50 + 30 * row, 110, 70 + 30 * row), L"r", TRUE, TRUE)));
        radios[i]->SetGroupName(L"g");
    }
    // Sends the key down and up with no character, then drains.
    auto key = [&](int vk) {
        host->platform->InjectKey(host->hwnd, vk, true);
        host->platform->InjectKey(host->hwnd, vk, false);
        host->Drain();
    };
    struct Case {
        const char* name;
        int vk;
        Notes note;  // what the focused control's owner hears
    };
    // Rows from the top: radio 12, radio 10, radio 11.
    const Case cases[] = {
        {"Space presses", VK_SPACE, Notes{{1, 0}, {2, 0}}},  // press, then click
        {"Enter presses", VK_RETURN, Notes{{1, 0}, {2, 0}}},
        {"an arrow is not a push button's", VK_DOWN, Notes{}},
    };
    // Each case puts the focus back on the push button and clears the notes. Afterwards the focus
    // must still be there, so not even an arrow moves it away from a push button.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        host->manager.SetFocusControl(push);
        host->notes.clear();
        key(k.vk);
        EXPECT_EQ(Codes(1), k.note);
        EXPECT_EQ(host->manager.GetFocusControl(), push);
    }
    // Down from the top radio moves the focus and the check together, and the radio that becomes
    // checked sends code 2.
    host->manager.SetFocusControl(radios[2]);
    host->notes.clear();
    key(VK_DOWN);  // 12 -> 10
    EXPECT_EQ(host->manager.GetFocusControl(), radios[0]);
    EXPECT_TRUE(radios[0]->GetCheck());
    EXPECT_EQ(Codes(10), (Notes{{2, 0}}));
    key(VK_DOWN);  // 10 -> 11
    key(VK_DOWN);  // 11 wraps to 12
    EXPECT_EQ(host->manager.GetFocusControl(), radios[2]);
    EXPECT_TRUE(radios[2]->GetCheck());
    EXPECT_FALSE(radios[0]->GetCheck());
    // With the middle radio (id 10) disabled, Up from the top radio wraps to the bottom one and
    // skips it.
    radios[0]->SetEnabled(FALSE);
    key(VK_UP);  // 12 wraps back to 11, past the disabled one
    EXPECT_EQ(host->manager.GetFocusControl(), radios[1]);
    EXPECT_TRUE(radios[1]->GetCheck());
}

// The hot key is K with no modifier, and nothing holds the focus. Pressing K still checks the box
// and sends code 7 with lParam 1.
TEST_F(ButtonInput, AcceleratorTogglesACheckBoxWithoutTheFocus) {
    auto* box = Add(new CCheckButton(host.get(), 1, CRect(10, 10, 110, 30), L"a", TRUE, TRUE));
    box->SetHotKey('K', 0);
    host->platform->InjectKey(host->hwnd, 'K', true, U'k');
    host->Drain();
    EXPECT_TRUE(box->GetCheck());
    EXPECT_EQ(Codes(1), (Notes{{7, 1}}));
}

// The help button shows the bubble on hover. The image button set to BubbleRight anchors at the
// middle of its right edge: its rectangle spans x 50 to 70 and y 10 to 30, which gives (70, 20).
// The third image button has no bubble mode, so hovering it leaves no bubble shown.
TEST_F(ButtonInput, HelpAndImageButtonsShowTheirTitleInTheBubble) {
    auto* help = Add(new CHelpButton(host.get(), 1, CRect(10, 10, 30, 30), L"Help", TRUE, TRUE));
    auto* image = Add(new CImageButton(host.get(), 2, CRect(50, 10, 70, 30), L"Tip", TRUE, TRUE));
    image->SetAlrBladderMode(CImageButton::BubbleRight);
    auto* silent = Add(new CImageButton(host.get(), 3, CRect(90, 10, 110, 30), L"No", TRUE, TRUE));
    Move(CPoint(20, 20));
    ASSERT_NE(host->manager.GetAirBladder(), nullptr);
    EXPECT_TRUE(host->manager.GetAirBladder()->IsShown());
    Move(kOut);
    EXPECT_FALSE(host->manager.GetAirBladder()->IsShown());
    Move(CPoint(60, 20));
    EXPECT_TRUE(host->manager.GetAirBladder()->IsShown());
    EXPECT_EQ(image->BubbleAnchor(), CPoint(70, 20));
    Move(CPoint(100, 20));  // no bubble mode: nothing of its own, the other's is gone
    EXPECT_FALSE(host->manager.GetAirBladder()->IsShown());
    EXPECT_EQ(help->BubbleAnchor(), CPoint(30, 10));
    (void)silent;
}

// The first button is removed while it is pressed, so the later release reaches nothing and id 1
// keeps only its press note. Removing the hovered help button hides the bubble. A new button in
// the same place then takes a whole click as usual.
TEST_F(ButtonInput, ButtonsRemovedWhilePressedOrHoveredLeaveNothingBehind) {
    auto* b = Add(new MButton(host.get(), 1, kRect, L"b", TRUE, TRUE));
    Move(kIn);
    Press(kIn);
    host->manager.RemoveControl(b);
    Move(CPoint(70, 60));
    Release(CPoint(70, 60));
    auto* help = Add(new CHelpButton(host.get(), 2, kRect, L"Help", TRUE, TRUE));
    Move(kIn);
    host->manager.RemoveControl(help);
    ASSERT_NE(host->manager.GetAirBladder(), nullptr);
    EXPECT_FALSE(host->manager.GetAirBladder()->IsShown());
    auto* again = Add(new MButton(host.get(), 3, kRect, L"b", TRUE, TRUE));
    Click(kIn);
    EXPECT_EQ(Codes(3), (Notes{{1, 0}, {2, 0}}));
    EXPECT_EQ(Codes(1), (Notes{{1, 0}}));
    (void)again;
}

// Ticks before the press send nothing. Pressing asks for ticks, each tick while held adds {32, 0},
// and releasing stops them, so a tick after the release adds nothing. The result is press, two
// repeats, then click.
TEST_F(ButtonInput, LongPressRepeatsWhileHeldAndTimerButtonWhileRunning) {
    auto* held = Add(new LongPressButton(host.get(), 1, kRect, L"+", TRUE, TRUE));
    held->OnTimer();
    EXPECT_EQ(Codes(1), Notes{});
    EXPECT_FALSE(host->manager.IsAnimated(held));  // no ticks asked for until it is held
    Move(kIn);
    Press(kIn);
    EXPECT_TRUE(host->manager.IsAnimated(held));
    held->OnTimer();
    held->OnTimer();
    Release(kIn);
    EXPECT_FALSE(host->manager.IsAnimated(held));
    held->OnTimer();
    EXPECT_EQ(Codes(1), (Notes{{1, 0}, {32, 0}, {32, 0}, {2, 0}}));

    // While SetRun has it running, each manager tick under the button's timer id sends code 2.
    // After SetRun(FALSE), the same id sends nothing. A button without a parent refuses to run.
    auto* timed = Add(new CTimerButton(host.get(), 2, CRect(200, 40, 260, 70), L"t", TRUE, TRUE));
    ASSERT_TRUE(timed->SetRun(TRUE));
    const UINT id = host->manager.GetTimerId(timed, CTimerButton::kTimerKey);
    ASSERT_NE(id, 0u);
    host->manager.OnTimer(id);
    host->manager.OnTimer(id);
    timed->SetRun(FALSE);
    host->manager.OnTimer(id);
    EXPECT_EQ(Codes(2), (Notes{{2, 0}, {2, 0}}));
    CTimerButton loose(nullptr, 3, kRect, L"t", TRUE, TRUE);
    EXPECT_FALSE(loose.SetRun(TRUE));  // no window yet
}

// Statuses 3 and -1 are refused and the status stays 0. While the status is Busy, a click sends
// nothing; once it is Available, a click sends the usual press and click notes.
TEST_F(ButtonInput, UpgradeStatusIsBoundedAndBusyIgnoresClicks) {
    auto* up = Add(new UpgradeButton(host.get(), 1, kRect, L"Upgrade", TRUE, TRUE));
    EXPECT_FALSE(up->SetUpgradeStatus(3));
    EXPECT_FALSE(up->SetUpgradeStatus(-1));
    EXPECT_EQ(up->GetUpgradeStatus(), 0);
    EXPECT_TRUE(up->SetUpgradeStatus(UpgradeButton::StatusBusy));
    Click(kIn);
    EXPECT_EQ(Codes(1), Notes{});
    up->SetUpgradeStatus(UpgradeButton::StatusAvailable);
    Click(kIn);
    EXPECT_EQ(Codes(1), (Notes{{1, 0}, {2, 0}}));
}

// The table lists, for each name, which registries build it and the class name the built control
// reports. Every control is made with id 9, shown and disabled, and the test checks that these
// values are kept.
TEST(ButtonFactories, EachClassIsBuiltByEveryFactoryThatListsIt) {
    struct Case {
        const wchar_t* name;
        bool window, container;
        const wchar_t* className;
    };
    const Case cases[] = {
        {L"MButton", true, true, L"MControl"},
        {L"CImageButton", true, true, L"MControl"},
        {L"CTextButton", true, true, L"MControl"},
        {L"CCheckButton", true, true, L"MControl"},
        {L"CRadioButton", true, true, L"RadioButton"},
        {L"CSelectButton", true, true, L"CSelectButton"},
        {L"CColorButton", true, true, L"ColorButton"},
        {L"CSwitchButton", true, true, L"MControl"},
        {L"CIconButton", true, true, L"MControl"},
        {L"CTimerButton", true, true, L"MControl"},
        {L"CHelpButton", true, true, L"MControl"},
        {L"TextCheckButton", true, false, L"MControl"},
        {L"UpgradeButton", false, true, L"MControl"},
        {L"DownloadButton", false, true, L"MControl"},
        {L"LongPressButton", false, true, L"MControl"},
        {L"MButton2", false, true, L"MButton2"},
        {L"MButton3", false, true, L"MControl"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(CString(k.name).ToUtf8());
        // Each registry is paired with whether the case lists it, and Make must return null
        // exactly where the case does not.
        for (auto [registry, listed] : {std::pair{&ControlRegistry::Window(), k.window},
                                        std::pair{&ControlRegistry::Container(), k.container}}) {
            // The control is made without a parent, so the unique_ptr owns it and deletes it at
            // the end of each pass.
            std::unique_ptr<MControl> c(
                registry->Make(k.name, nullptr, 9, CRect(0, 0, 50, 20), L"T", TRUE, FALSE));
            ASSERT_EQ(c != nullptr, listed);
            if (c) {
                EXPECT_STREQ(c->GetClassNameW(), k.className);
                EXPECT_EQ(c->GetControlID(), 9u);
                EXPECT_TRUE(c->IsVisible());
                EXPECT_FALSE(c->IsEnabled());
                EXPECT_TRUE(c->IsClass(k.className));
            }
        }
    }
    // The title passed to the factory must be the one the MButton reports.
    std::unique_ptr<MControl> b(
        ControlRegistry::Window().Make(L"MButton", nullptr, 1, CRect(), L"Title", TRUE, TRUE));
    EXPECT_EQ(static_cast<MButton*>(b.get())->GetTitle(), CString(L"Title"));
}

}  // namespace
}  // namespace Quorl
