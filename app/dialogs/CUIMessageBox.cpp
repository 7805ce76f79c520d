#include "app/dialogs/CUIMessageBox.h"

#include <algorithm>
#include <vector>

#include "app/lang/LangText.h"
#include "quorl/controls/button/MButton.h"
#include "quorl/controls/text/MText.h"
#include "quorl/paint/AccessibleTree.h"
#include "quorl/platform/Messages.h"
#include "quorl/platform/VirtualKeys.h"

using namespace Quorl;

namespace {

constexpr int kFontSize = 14;
const Color kWhite(0xFFFFFFFF);

// The boxes between creation and destruction, for CloseMessageBoxes (UI thread only).
std::vector<CUIMessageBox*>& OpenBoxes() {
    static std::vector<CUIMessageBox*> boxes;
    return boxes;
}

}  // namespace

CUIMessageBox::CUIMessageBox() {
    OpenBoxes().push_back(this);
}

CUIMessageBox::~CUIMessageBox() {
    auto& boxes = OpenBoxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
}

void CUIMessageBox::SetTexts(std::wstring title, std::wstring message) {
    m_title = std::move(title);
    m_message = std::move(message);
}

void CUIMessageBox::InitUI(CRect rect) {
    SetLayeredWindow(TRUE);
    // An alert to assistive technology, titled as it is shown; its message is a label.
    if (AccessibleTree* tree = m_manager.GetAccessibleTree()) {
        tree->SetWindowRole(AccessibleRole::Alert);
        tree->SetWindowName(m_title);
    }
    const int l = rect.left, r = rect.right, b = rect.bottom;

    auto* title = static_cast<MText*>(m_manager.AddControl(
        new MText(this, kTitleId, CRect(20, 15, r - 20, 45), m_title.c_str(), TRUE)));
    title->SetFontWidth(kFontSize);
    title->SetAlignment(1);
    title->SetTextColor(kWhite);

    auto* message = static_cast<MText*>(m_manager.AddControl(
        new MText(this, kMessageId, CRect(20, 50, r - 20, b - 50), m_message.c_str(), TRUE)));
    message->SetFontWidth(kFontSize);
    message->SetAlignment(1, 4);
    message->EnableMultiLine(TRUE);
    message->SetTextColor(kWhite);

    auto button = [&](UINT id, int textId, CRect place) {
        auto* b = static_cast<MButton*>(m_manager.AddControl(
            new MButton(this, id, place, GetLangText(L"LAN", textId).c_str(), TRUE, TRUE)));
        b->SetImage(L"img_button.png", 4);
        b->SetFontWidth(kFontSize);
        b->SetTextColor(kWhite);
    };
    // The first button has the focus from the start, so Enter answers it.
    if (m_buttonSet == kOneButton) {
        button(kOkId, 20, CRect(60, b - 50, r - 60, b - 14));
    } else if (m_buttonSet == kTwoButtons) {
        const int m = (r - l) / 2;
        button(kOkId, 23, CRect(m - 120, b - 50, m - 20, b - 14));
        button(kCancelId, 25, CRect(m + 20, b - 50, m + 120, b - 14));
    }
    SetFocusControl(GetControl(kOkId));
}

BOOL CUIMessageBox::PreTranslateMessage(MSG* msg) {
    if (msg && msg->hwnd == GetSafeHwnd() && msg->message == WM_KEYDOWN &&
        msg->wParam == static_cast<WPARAM>(VK_ESCAPE)) {
        DoCancel();
        return 1;
    }
    return MDialog::PreTranslateMessage(msg);
}

LRESULT CUIMessageBox::OnMessage(UINT id, UINT code, UINT, LONG) {
    if (code != 2) {
        return 0;
    }
    if (id == kOkId) {
        DoOK();
    } else if (id == kCancelId) {
        DoCancel();
    }
    return 0;
}

UINT ShowMessageBox(int titleId, int messageId, HWND parent, int buttonSet) {
    return ShowMessageBox(titleId, GetLangText(L"LAN", messageId), parent, buttonSet);
}

UINT ShowMessageBox(int titleId, const std::wstring& message, HWND parent, int buttonSet) {
    CUIMessageBox box;
    box.SetTexts(GetLangText(L"LAN", titleId), message);
    box.SetButtonSet(buttonSet);
    box.LoadBKImage(CString(L"bk_prompt.png"));
    box.SetBackMode(BACK_MODE_FRAME, 30);
    // A dialog of its window, which the desktop keeps over it and gives the keyboard; topmost
    // from its creation (there is no later z-order call); layered for its alpha. Hidden until
    // centred: shown at the corner first, a click meant for OK could land beside it.
    if (!box.Create(parent, L"MessageBox", WS_POPUP,
                    WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_LAYERED, CRect(0, 0, 430, 230))) {
        return IDCANCEL;
    }
    box.CenterWindow();
    const UINT result = box.ShowModal(1);
    box.DestroyWindow();
    return result == IDOK ? IDOK : IDCANCEL;
}

void CloseMessageBoxes() {
    for (CUIMessageBox* box : OpenBoxes()) {
        box->DoCancel();
    }
}

std::vector<std::pair<std::wstring, std::wstring>> OpenMessageBoxTexts() {
    std::vector<std::pair<std::wstring, std::wstring>> texts;
    for (const CUIMessageBox* box : OpenBoxes()) {
        texts.emplace_back(box->Title(), box->Message());
    }
    return texts;
}
