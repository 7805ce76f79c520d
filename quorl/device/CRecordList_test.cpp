/*
 * Tests the step list through a skinned headless host: the fixtures write image strips, add a list
 * at (20,20)-(380,200), drive it with presses, releases and wheel turns, and read back
 * notifications and painted pixels. The first fixture checks the stamp bookkeeping, reordering,
 * index rules, highlighting and scrolling. The second fixture routes the list's notifications
 * through EditReader, so the edit tests can check that the editor's text is still readable when
 * NOTIFY_EDITEND arrives. Paint must run before any pointer test, because hit testing uses the row
 * rects from the last paint.
 */
#include "quorl/device/CRecordList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "quorl/controls/ControlsTestSupport.h"
#include "quorl/platform/HeadlessEdit.h"
#include "quorl/render/Manager.h"

namespace Quorl {
namespace {

using Item = RecordItem;

// Rows of 30 at (20, 20)-(380, 200).
class CRecordListTest : public Testing::ControlSkinTest {
protected:
    // Each strip frame gets its own colour, so a pixel read back tells which frame was drawn. The
    // notes are cleared so that setup traffic is not counted.
    void SetUp() override {
        ControlSkinTest::SetUp();
        WriteStrip("btn_more.png", 20, 20, {0xFF405060, 0xFF506070, 0xFFE0A020, 0xFF000000});
        WriteStrip("icon/icon_record.png", 16, 16,
                   {0xFF00A000, 0xFF00B000, 0xFFA00000, 0xFFB00000, 0xFF0000A0, 0xFF0000B0});
        list = Add<CRecordList>(50u, CRect(20, 20, 380, 200), TRUE);
        ASSERT_TRUE(list->SetImage(L"icon\\icon_record.png", 6));
        ASSERT_TRUE(list->SetMoreImage(L"btn_more.png", 4));
        host->notes.clear();
    }
    // Both helpers read a snapshot from GetRecordItems.
    std::vector<int> Stamps() const {
        std::vector<int> out;
        for (const Item& i : list->GetRecordItems()) {
            out.push_back(i.stamp);
        }
        return out;
    }
    std::vector<CString> Texts() const {
        std::vector<CString> out;
        for (const Item& i : list->GetRecordItems()) {
            out.push_back(i.text);
        }
        return out;
    }
    CRecordList* list = nullptr;
};

// The first A pair keeps stamp 3 because the backward walk stops at the first A down it meets.
TEST_F(CRecordListTest, UpTimeStampsReachBackToTheirDownItemOnly) {
    list->AddString(L"A down", Item::kKeyDown, 65, 3);  // an earlier press of the same key
    list->AddString(L"A up", Item::kKeyUp, 65, 3);
    list->AddString(L"A down", Item::kKeyDown, 65, 7);
    list->AddString(L"B down", Item::kKeyDown, 66, 8);
    list->AddString(L"A up", Item::kKeyUp, 65, 0);
    list->UpdateTimeStamp(Item::kKeyUp, 65, 9);
    EXPECT_EQ(Stamps(), (std::vector<int>{3, 3, 9, 8, 9}));
    // Mouse buttons pair the same way, keys and buttons never mix.
    list->AddString(L"Left down", Item::kButtonDown, 65, 10);
    list->AddString(L"Left up", Item::kButtonUp, 65, 0);
    list->UpdateTimeStamp(Item::kButtonUp, 65, 11);
    // Both halves of the button pair get 11, while the key steps with the same value 65 stay
    // untouched.
    EXPECT_EQ(list->GetRecrodTimeStamp(5), 11);
    EXPECT_EQ(list->GetRecrodTimeStamp(6), 11);
    EXPECT_EQ(list->GetRecrodTimeStamp(2), 9);
    EXPECT_EQ(list->GetRecrodTimeStamp(99), 0);
    // UpdateDelayTime stamps the last step, index 6, whatever its type.
    EXPECT_TRUE(list->UpdateDelayTime(12));
    EXPECT_EQ(list->GetRecrodTimeStamp(6), 12);
    list->DeleteAllItems();
    EXPECT_FALSE(list->UpdateDelayTime(12));
}

// Each step uses its number as text, value and stamp, so deleting 9 removes two steps and leaves
// 90.
TEST_F(CRecordListTest, DeleteTimeStampRemovesExactlyThePair) {
    const int stamps[] = {1, 9, 2, 9, 1, 90};
    for (int s : stamps) {
        list->AddString(CString::Formatted(L"%d", s), Item::kKeyDown, s, s);
    }
    // A selection is set only to show that deleting resets it.
    list->SetCurSel(2);
    list->DeleteTimeStamp(9);
    EXPECT_EQ(Stamps(), (std::vector<int>{1, 2, 1, 90}));
    EXPECT_EQ(list->GetCurSel(), -1);
    list->DeleteTimeStamp(5);  // none: nothing goes
    EXPECT_EQ(list->GetItemCount(), 4);
}

TEST_F(CRecordListTest, MoveTopAndBottomKeepTheOthersInOrder) {
    struct Case {
        bool top;
        int index;
        std::vector<CString> order;
        int selection;
    };
    // Each case starts from a b c d e. The out-of-range case keeps −1 because DeleteAllItems had
    // cleared the selection.
    const Case cases[] = {
        {true, 4, {L"e", L"a", L"b", L"c", L"d"}, 0},
        {true, 0, {L"a", L"b", L"c", L"d", L"e"}, 0},
        {false, 1, {L"a", L"c", L"d", L"e", L"b"}, 4},
        {false, 4, {L"a", L"b", L"c", L"d", L"e"}, 4},
        {true, 7, {L"a", L"b", L"c", L"d", L"e"}, -1},  // out of range: nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        list->DeleteAllItems();
        for (const wchar_t* t : {L"a", L"b", L"c", L"d", L"e"}) {
            list->AddString(t, Item::kDelay, 10, 0);
        }
        c.top ? list->MoveTop(c.index) : list->MoveBottom(c.index);
        EXPECT_EQ(Texts(), c.order);
        EXPECT_EQ(list->GetCurSel(), c.selection);
    }
}

TEST_F(CRecordListTest, InsertAndInfoFollowTheirIndexRules) {
    EXPECT_EQ(list->InsertString(3, L"x", Item::kDelay, 1, 0), 0);  // an empty list appends
    // y goes to index 0, but the return is the last index, 1.
    EXPECT_EQ(list->InsertString(0, L"y", Item::kDelay, 1, 0), 1);
    EXPECT_EQ(list->InsertString(2, L"z", Item::kDelay, 1, 0), 2);  // at count: appended
    // 4 is past the count of 3, and −2 is below −1: both are rejected.
    EXPECT_EQ(list->InsertString(4, L"w", Item::kDelay, 1, 0), -1);
    EXPECT_EQ(list->InsertString(-2, L"w", Item::kDelay, 1, 0), -1);
    EXPECT_EQ(Texts(), (std::vector<CString>{L"y", L"x", L"z"}));
    list->AddString(L"K down", Item::kKeyDown, 65, 4);
    list->AddString(L"K up", Item::kKeyUp, 65, 4);
    // Only index 4 has both stamp 4 and the up type.
    list->SetRecordInfo(4, Item::kKeyUp, L"L up", 76);
    CString text;
    int type = 0, value = 0, stamp = 0;
    ASSERT_TRUE(list->GetRecordInfo(4, text, type, value, stamp));
    EXPECT_EQ(text, CString(L"L up"));
    EXPECT_EQ(value, 76);
    ASSERT_TRUE(list->GetRecordInfo(3, text, type, value, stamp));
    EXPECT_EQ(text, CString(L"K down"));  // the other type keeps its own
    EXPECT_FALSE(list->GetRecordInfo(5, text, type, value, stamp));
    EXPECT_FALSE(list->SetRecordInfo(-1, L"", 0, 0, 0));
}

// Rows 0–3 are a delay, A down, a delay and A up; the two A steps share stamp 5.
TEST_F(CRecordListTest, PressingOneItemOfAPairHighlightsBothAndMoreSends9) {
    list->AddString(L"Delay 10 ms", Item::kDelay, 10, 0);
    list->AddString(L"A down", Item::kKeyDown, 65, 5);
    list->AddString(L"Delay 10 ms", Item::kDelay, 10, 0);
    list->AddString(L"A up", Item::kKeyUp, 65, 5);
    // The paint gives the rows their rects, which the press needs for hit testing.
    Paint();
    const ARGB select = Manager::GetSelectColor().GetValue();
    // y 65 lies in row 1, which spans 50 to 80 on the host.
    Press(60, 20 + 30 + 15);
    Release(60, 20 + 30 + 15);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(list->GetTimeStampSelect(), 5);
    ASSERT_EQ(Notes(1).size(), 1u);
    EXPECT_EQ(Notes(1)[0].wParam, 1u);
    EXPECT_EQ(Notes(2).size(), 1u);
    // x 22 is in the row's left margin, before the number column, so it shows only the fill: row 3
    // is filled through the shared stamp, row 2 is not.
    EXPECT_EQ(PixelAt(22, 20 + 90 + 15), select);  // the up item shares the stamp
    EXPECT_NE(PixelAt(22, 20 + 60 + 15), select);
    // The type icons: delay frame 4, key frame 0.
    EXPECT_EQ(PixelAt(20 + 98, 20 + 15), 0xFF0000A0u);
    EXPECT_EQ(PixelAt(20 + 98, 20 + 30 + 15), 0xFF00A000u);

    const CRect more = list->GetMoreRect(3);
    ASSERT_FALSE(more.IsRectEmpty());
    // The release over the button gives 9 instead of 2 and selects row 3.
    Press(more.left + 5, more.top + 5);
    Release(more.left + 5, more.top + 5);
    EXPECT_EQ(Notes(9).size(), 1u);
    EXPECT_EQ(Notes(2).size(), 1u);
    EXPECT_EQ(list->GetCurSel(), 3);
}

TEST_F(CRecordListTest, AMacroOf200ItemsScrollsAndStaysInsideTheControl) {
    // The empty paint is the backdrop reference for the check outside the control.
    const Bitmap empty = Paint();
    for (int i = 0; i < 200; ++i) {
        // The types cycle through 1–5, and each two consecutive steps share a stamp.
        list->AddString(CString::Formatted(L"Step %d", i), 1 + i % 5, i, i / 2);
    }
    // The wheel delta of 40 notches scrolls well past the top.
    Wheel(60, 60, -120 * 40);
    const Bitmap& s = Paint();
    EXPECT_GT(list->GetFirstVisible(), 0);
    EXPECT_LE(list->GetLastVisible(), 199);
    // Every third pixel outside the control must match the backdrop: scrolled rows draw only
    // inside it.
    for (int y = 0; y < 300; y += 3) {
        for (int x = 0; x < 400; x += 3) {
            if (x < 20 || x >= 380 || y < 20 || y >= 200) {
                ASSERT_EQ(s.GetPixel(x, y), empty.GetPixel(x, y)) << x << "," << y;
            }
        }
    }
    // A press lands on the row drawn under the pointer.
    const int first = list->GetFirstVisible();
    // y 25 lies 5 into the control, which is on the first visible row or the next one when that
    // row is partly scrolled off.
    Press(60, 25);
    EXPECT_TRUE(list->GetCurSel() == first || list->GetCurSel() == first + 1);
}

// The list's owner: it reads the editor's text when the edit ends, as the macro page does.
class EditReader : public MObject {
public:
    explicit EditReader(MObject* host) : host_(host) {}
    // Reads the text during NOTIFY_EDITEND, before HideEdit closes the editor and GetEditText
    // turns empty. Every message is then passed on to the host, so Notes still sees it.
    LONG OnBaseMessage(UINT id, UINT code, UINT wParam, LONG lParam) override {
        if (code == NOTIFY_EDITEND) {
            read.push_back(list->GetEditText());
        }
        return host_->OnBaseMessage(id, code, wParam, lParam);
    }
    LONG OnControlUpdate(CRect rect, BOOL update, MControl* control) override {
        return host_->OnControlUpdate(rect, update, control);
    }
    CRecordList* list = nullptr;
    std::vector<CString> read;

private:
    MObject* host_;
};

// Rows of 30 at (20, 20)-(380, 200), three key steps, owned by a reader.
class CRecordListEditTest : public Testing::ControlSkinTest {
protected:
    // The list is given the reader as its parent, so its notifications pass through the reader.
    // Frame 0 is kIcon so a key row's icon can be told from the row fill. Each step's value and
    // stamp are its letter's code.
    void SetUp() override {
        ControlSkinTest::SetUp();
        WriteStrip("icon/icon_record.png", 16, 16,
                   {kIcon, 0xFF00B000, 0xFFA00000, 0xFFB00000, 0xFF0000A0, 0xFF0000B0});
        reader = std::make_unique<EditReader>(host.get());
        list = static_cast<CRecordList*>(host->manager.AddControl(
            new CRecordList(reader.get(), 50u, CRect(20, 20, 380, 200), TRUE)));
        reader->list = list;
        ASSERT_TRUE(list->SetImage(L"icon\\icon_record.png", 6));
        for (const wchar_t* key : {L"A", L"B", L"C"}) {
            list->AddString(key, Item::kKeyDown, key[0], key[0]);
        }
        list->UpdateControl(TRUE);
        Paint();
        host->notes.clear();
    }
    // The host, whose manager holds the list, goes before the reader the list notifies.
    void TearDown() override {
        host.reset();
        reader.reset();
        ControlSkinTest::TearDown();
    }
    // The press, release, double-click and release sequence is the order a native double click
    // arrives in.
    void DoubleClick(int x, int y) {
        Press(x, y);
        Release(x, y);
        host->platform->InjectButton(host->hwnd, WM_LBUTTONDBLCLK, POINT{x, y}, MK_LBUTTON);
        host->Drain();
        Release(x, y);
    }
    // Row r's middle.
    static int RowY(int r) { return 20 + 30 * r + 15; }
    // The native edit behind the list's edit window, as the headless platform's edit; null before
    // the first editor is made.
    HeadlessEdit* Editor() {
        return list->GetEditWindow()
                   ? dynamic_cast<HeadlessEdit*>(list->GetEditWindow()->GetNativeEdit())
                   : nullptr;
    }
    // Opens row 1's editor and fills it as the page would.
    HeadlessEdit* OpenRow1(const wchar_t* text) {
        DoubleClick(200, RowY(1));
        HeadlessEdit* edit = Editor();
        if (edit) {
            list->SetEditText(text);
        }
        return edit;
    }
    static constexpr ARGB kIcon = 0xFF00A000;
    std::unique_ptr<EditReader> reader;
    CRecordList* list = nullptr;
};

TEST_F(CRecordListEditTest, ADoubleClickOpensAnEmptyEditorOverTheRowAndSays30) {
    // Editing is off until enabled: a double click only selects.
    DoubleClick(200, RowY(1));
    // Without EnableShowEdit, ShowEdit returns 0 and no edit window is ever made.
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(list->GetEditItem(), -1);
    EXPECT_EQ(list->GetEditWindow(), nullptr);
    EXPECT_TRUE(Notes(NOTIFY_EDITBEGIN).empty());

    list->EnableShowEdit(TRUE);
    DoubleClick(200, RowY(2));
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(list->GetEditItem(), 2);
    ASSERT_EQ(Notes(NOTIFY_EDITBEGIN).size(), 1u);
    // Notification 30 carries no row; the owner reads it through GetEditItem.
    EXPECT_EQ(Notes(NOTIFY_EDITBEGIN)[0].wParam, 0u);
    EXPECT_EQ(Notes(NOTIFY_EDITBEGIN)[0].lParam, 0);
    HeadlessEdit* edit = Editor();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsVisible());
    EXPECT_EQ(edit->GetText(), L"") << "the step's text is not what is edited";
    // Over the row 6 in from each side, font size (12) + 6 high, centred in the row.
    EXPECT_EQ(edit->GetRect(), CRect(26, 20 + 60 + 6, 374, 20 + 60 + 24));
    // The row being edited shows only its fill: no type icon.
    EXPECT_NE(PixelAt(20 + 90 + 4, 20 + 60 + 7 + 4), kIcon);
    // Row 1, which is not being edited, still shows its key icon.
    EXPECT_EQ(PixelAt(20 + 90 + 4, 20 + 30 + 7 + 4), kIcon);

    // The filled text is visible both through the list and in the native edit.
    list->SetEditText(L"Ctrl + A");
    EXPECT_EQ(list->GetEditText(), CString(L"Ctrl + A"));
    EXPECT_EQ(edit->GetText(), L"Ctrl + A");
}

// How an edit ends: whether 29 comes (with the row, the text still readable), and whether the
// editor closes. A press on the row being edited keeps it open.
TEST_F(CRecordListEditTest, EndingTheEditSays29WithTheRowWhileTheTextCanBeRead) {
    list->EnableShowEdit(TRUE);
    struct Case {
        const char* how;
        std::function<void(HeadlessEdit&)> end;
        bool notified;
    };
    // Every ending except Escape must send 29 with row 1 while the text can still be read.
    const Case cases[] = {
        {"press on another row", [&](HeadlessEdit&) { Press(200, RowY(0)); }, true},
        {"Enter", [](HeadlessEdit& e) { e.PressEnter(); }, true},
        {"focus lost", [](HeadlessEdit& e) { e.LoseFocus(); }, true},
        {"the list loses the focus", [&](HeadlessEdit&) { list->SetControlFocus(FALSE); }, true},
        {"the list is hidden", [&](HeadlessEdit&) { list->SetControlVisible(FALSE); }, true},
        {"Escape", [](HeadlessEdit& e) { e.PressEscape(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Visibility is restored because one case hides the list.
        list->SetControlVisible(TRUE);
        host->notes.clear();
        reader->read.clear();
        HeadlessEdit* edit = OpenRow1(L"Shift");
        ASSERT_NE(edit, nullptr);
        // A press on the row being edited is no ending.
        Press(200, RowY(1));
        Release(200, RowY(1));
        ASSERT_EQ(list->GetEditItem(), 1);
        c.end(*edit);
        // After any ending, no row is being edited and the editor is hidden and empty to the list.
        EXPECT_EQ(list->GetEditItem(), -1);
        EXPECT_FALSE(edit->IsVisible());
        EXPECT_EQ(list->GetEditText(), CString());
        if (c.notified) {
            ASSERT_EQ(Notes(NOTIFY_EDITEND).size(), 1u);
            EXPECT_EQ(Notes(NOTIFY_EDITEND)[0].lParam, 1);
            EXPECT_EQ(reader->read, (std::vector<CString>{L"Shift"}));
        } else {
            EXPECT_TRUE(Notes(NOTIFY_EDITEND).empty());
        }
        // The steps are the page's to change.
        CString text;
        int type = 0, value = 0, stamp = 0;
        // Ending an edit never writes into the step: row 1 keeps its text B.
        ASSERT_TRUE(list->GetRecordInfo(1, text, type, value, stamp));
        EXPECT_EQ(text, CString(L"B"));
    }
}

TEST_F(CRecordListEditTest, NoEditorWithoutASelectionOrWhileDisabled) {
    list->EnableShowEdit(TRUE);
    // With no selection there is no row to edit.
    list->SetCurSel(-1);
    EXPECT_FALSE(list->ShowEdit());
    list->SetCurSel(0);
    // Disabled, the list refuses to open an editor even with a row selected.
    list->SetControlEnabled(FALSE);
    EXPECT_FALSE(list->ShowEdit());
    list->SetControlEnabled(TRUE);
    // Once re-enabled, the editor opens on row 0 and notification 30 goes once.
    EXPECT_TRUE(list->ShowEdit());
    EXPECT_EQ(list->GetEditItem(), 0);
    EXPECT_EQ(Notes(NOTIFY_EDITBEGIN).size(), 1u);
}

}  // namespace
}  // namespace Quorl
