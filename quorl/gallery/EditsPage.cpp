// The gallery's page of edit fields: a field with a hint, a number field 100 … 12000 with its
// step buttons and a small one, the spin field, a password, a multi-line field with Russian
// text, the rich edits, and a disabled and a read-only field. When a field's editing ends its
// text is printed as "text <id> <text>", its line breaks as \n.
#include <cstdio>
#include <string>

#include "quorl/controls/edit/CLogonEdit.h"
#include "quorl/controls/edit/CSpinButton.h"
#include "quorl/controls/edit/MEdit.h"
#include "quorl/controls/edit/MEditEx.h"
#include "quorl/controls/edit/MRichEdit.h"
#include "quorl/controls/edit/MSpinButton.h"
#include "quorl/controls/edit/NumberEdit.h"
#include "quorl/controls/edit/NumberEdit2.h"
#include "quorl/controls/text/MText.h"
#include "quorl/core/ControlNotify.h"
#include "quorl/core/Utf8.h"
#include "quorl/gallery/EditsPageLayout.h"
#include "quorl/gallery/GalleryPage.h"

namespace Quorl::Gallery {
namespace {

using namespace EditsLayout;

const Color kText(0xFFE4ECF4);

// Builds the page's fields through the paint manager and prints each field's text when its editing
// ends. Build must run first, because it stores the manager that OnNotify uses to look a control
// up by its id.
class EditsPage : public GalleryPage {
public:
    // Every field gets its id and rectangle from EditsLayout, so the XTest test can click a field
    // and match its printed line by the same numbers. The rectangle passed in is not used.
    void Build(MDialog& dialog, PaintManager& manager, CRect) override {
        m_manager = &manager;
        Label(dialog, manager, kHint, L"Name (a hint while empty)");
        MEdit* hint = Edit(dialog, manager, kHintId, kHint, L"Type your name");
        // Typing stops at 32 characters.
        hint->SetLimitText(32);

        Label(dialog, manager, kNumber, L"Number 100 … 12000, and 1 … 20");
        auto* number = static_cast<NumberEdit*>(
            manager.AddControl(new NumberEdit(&dialog, kNumberId, kNumber, TRUE)));
        // The test types 9999999 here (the letter a never gets in) and reads back 12000 after Tab.
        number->SetRange(100, 12000);
        number->SetImage(L"img_edit.png", 4);
        number->SetTitle(L"800");
        number->SetTextColor(kText);
        // This field gets no SetRange call. It shares the row with the field above and has no
        // label of its own.
        auto* number2 = static_cast<NumberEdit2*>(
            manager.AddControl(new NumberEdit2(&dialog, kNumber2Id, kNumber2, TRUE)));
        number2->SetImage(L"img_edit.png", 4);
        // In the test, Backspace followed by Escape brings back this 5.
        number2->SetTitle(L"5");
        number2->SetTextColor(kText);
        auto* spin = static_cast<MSpinButton*>(
            manager.AddControl(new MSpinButton(&dialog, kSpinId, kSpin, TRUE, TRUE)));
        spin->SetImage(L"img_edit.png", 4);
        spin->SetCurValue(42);
        spin->SetTextColor(kText);

        Label(dialog, manager, kPassword, L"Password");
        MEdit* password = Edit(dialog, manager, kPasswordId, kPassword, L"Password");
        password->EnablePassWord(TRUE);
        password->SetTitle(L"secret");

        Label(dialog, manager, kMulti, L"Multi-line");
        MEdit* multi = Edit(dialog, manager, kMultiId, kMulti, L"");
        // Enter here starts a new line instead of ending the edit. That is why the test's typed
        // text comes back after a leading \n.
        multi->EnableMultLine(TRUE);
        multi->SetLimitText(400);
        multi->SetTitle(
            L"Многострочное поле: текст переносится по словам, а Enter начинает "
            L"новую строку.");

        Label(dialog, manager, kRich, L"Rich edit (right button: its menu)");
        auto* rich = static_cast<MRichEdit*>(manager.AddControl(new MRichEdit(
            &dialog, kRichId, kRich,
            L"A rich edit keeps an undo history.\nВторая строка — по-русски.", TRUE, TRUE)));
        rich->SetImage(L"img_edit.png", 4);
        rich->SetTextColor(kText);

        Label(dialog, manager, kEditEx, L"Single-line rich edit with a hint");
        auto* ex = static_cast<MEditEx*>(
            manager.AddControl(new MEditEx(&dialog, kEditExId, kEditEx, L"", TRUE, TRUE)));
        ex->SetImage(L"img_edit.png", 4);
        ex->SetTextColor(kText);
        ex->SetTipInfo(L"Search");

        Label(dialog, manager, kDisabled, L"Disabled");
        MEdit* off = Edit(dialog, manager, kDisabledId, kDisabled, L"");
        off->SetTitle(L"Disabled text");
        off->SetEnabled(FALSE);

        Label(dialog, manager, kReadOnly, L"Read-only");
        MEdit* ro = Edit(dialog, manager, kReadOnlyId, kReadOnly, L"");
        ro->SetTitle(L"Read-only text");
        ro->SetReadOnly(TRUE);

        Label(dialog, manager, kSpinEdit, L"Spin edit, sign-in");
        auto* spinEdit = static_cast<CSpinButton*>(
            manager.AddControl(new CSpinButton(&dialog, kSpinEditId, kSpinEdit, TRUE, TRUE)));
        spinEdit->SetImage(L"img_edit.png", 4);
        spinEdit->SetTextColor(kText);
        spinEdit->SetCurValue(7);
        auto* logon = static_cast<CLogonEdit*>(
            manager.AddControl(new CLogonEdit(&dialog, kLogonId, kLogon, L"", TRUE, TRUE)));
        logon->SetImage(L"img_edit.png", 4);
        logon->SetTextColor(kText);
        logon->SetTipInfo(L"Account");
    }

    // Any notification other than edit-end is ignored, and so is one that arrives before Build has
    // stored the manager. Every path returns 1.
    LRESULT OnNotify(MDialog&, UINT id, UINT code, UINT, LONG) override {
        if (code != NOTIFY_EDITEND || !m_manager) {
            return 1;
        }
        MControl* c = m_manager->GetControl(id);
        CString text;
        // A control of none of these three types leaves text empty, so the line still prints, with
        // nothing after the id.
        if (auto* e = dynamic_cast<MEdit*>(c)) {
            text = e->GetTitleEx();
        } else if (auto* n = dynamic_cast<NumberField*>(c)) {
            text = n->GetTitleEx();
        } else if (auto* r = dynamic_cast<MRichEdit*>(c)) {
            text = r->GetTitleEx();
        }
        // One line per text: line breaks are printed as \n.
        std::string line;
        // Newlines are replaced after the conversion to UTF-8. A UTF-8 multi-byte sequence never
        // contains the byte 0x0A, so Cyrillic passes through untouched, and "a", newline, "b"
        // prints as a\nb.
        for (char c : WideToUtf8(text)) {
            line += c == '\n' ? std::string("\\n") : std::string(1, c);
        }
        std::printf("text %u %s\n", id, line.c_str());
        // In the test, stdout is a pipe, so it is fully buffered. Without this flush the line
        // would wait in the buffer and the test's WaitFor would time out.
        std::fflush(stdout);
        return 1;
    }

private:
    // Makes an MEdit with the page's shared skin image and text colour. The hint is passed to the
    // constructor and is empty for fields that show none.
    static MEdit* Edit(MDialog& dialog, PaintManager& manager, UINT id, CRect rect,
                       const wchar_t* hint) {
        auto* e =
            static_cast<MEdit*>(manager.AddControl(new MEdit(&dialog, id, rect, hint, TRUE, TRUE)));
        e->SetImage(L"img_edit.png", 4);
        e->SetTextColor(kText);
        return e;
    }
    // The label is a strip 20 pixels high and 340 wide that ends 4 pixels above the field. For
    // kHint (20, 40, 320, 70) that gives (20, 16, 360, 36). Every label has id 0.
    static void Label(MDialog& dialog, PaintManager& manager, CRect field, const wchar_t* text) {
        auto* t = static_cast<MText*>(manager.AddControl(new MText(
            &dialog, 0, CRect(field.left, field.top - 24, field.left + 340, field.top - 4), text,
            TRUE)));
        t->SetTextColor(Color(0xFF8FA6BE));
    }

    // Stays null until Build runs, and OnNotify checks for that.
    PaintManager* m_manager = nullptr;
};

// Registers the page under "edits", the name the test passes to --open. The fields reach x 700 and
// y 425, inside the 720 × 440 size. The factory makes a fresh page on each call.
const GalleryPageEntry kEdits("edits", L"Edits", {720, 440},
                              [] { return std::unique_ptr<GalleryPage>(new EditsPage()); });

}  // namespace
}  // namespace Quorl::Gallery
