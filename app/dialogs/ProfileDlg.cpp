#include "app/dialogs/ProfileDlg.h"

#include "quorl/platform/VirtualKeys.h"

#include "app/dialogs/DialogMessages.h"
#include "app/lang/LangText.h"
#include "app/operations/NameText.h"
#include "app/operations/ProfileSettings.h"
#include "app/store/DeviceDataDB.h"
#include "quorl/controls/button/MButton.h"
#include "quorl/controls/list/DListBox.h"

using namespace Quorl;

namespace {

constexpr COLORREF kFill = RGB(6, 11, 17);
constexpr COLORREF kBorder = RGB(62, 85, 109);
const Color kListText(255, 184, 211, 239);
constexpr int kListFontSize = 16;

}  // namespace

ProfileDlg::ProfileDlg(int currentProfile, HWND mainWnd, DeviceDataDB& db)
    : m_db(db), m_main(mainWnd), m_current(currentProfile) {
    SetBackColor(kFill, kBorder);
}

ProfileDlg::ProfileDlg(int currentProfile, HWND mainWnd)
    : ProfileDlg(currentProfile, mainWnd, DeviceDataDB::Instance()) {}

CRect ProfileDlg::RectAboveButton(HWND mainWnd, CRect button) {
    POINT topLeft{button.left, button.top - kAboveButton};
    POINT bottomRight{button.right, button.top - kGapToButton};
    Platform& p = Platform::Current();
    p.ClientToScreen(mainWnd, topLeft);
    p.ClientToScreen(mainWnd, bottomRight);
    return CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

UINT ProfileDlg::Open(HWND mainWnd, int currentProfile, CRect screenRect, DeviceDataDB& db) {
    ProfileDlg dialog(currentProfile, mainWnd, db);
    // No clipping styles: the whole window is drawn by the toolkit. A pop-up: a press outside
    // it ends its activation.
    if (!dialog.Create(mainWnd, L"ProfileDlg", WS_POPUP | WS_VISIBLE, 0, screenRect)) {
        return IDCANCEL;
    }
    const UINT result = dialog.ShowModal(SW_SHOW);
    dialog.DestroyWindow();
    return result;
}

UINT ProfileDlg::Open(HWND mainWnd, int currentProfile, CRect screenRect) {
    return Open(mainWnd, currentProfile, screenRect, DeviceDataDB::Instance());
}

void ProfileDlg::InitUI(CRect rect) {
    const int l = rect.left, r = rect.right, b = rect.bottom;
    m_list = static_cast<DListBox*>(
        m_manager.AddControl(new DListBox(this, kListId, CRect(10, 10, r - 10, b - 45), TRUE)));
    m_list->EnableShowEdit(TRUE);
    m_list->SetFontWidth(kListFontSize);
    m_list->SetTextColor(kListText);
    m_list->SetAlignment(1);

    // A store that fails gives an empty list: there is nothing to choose, and nothing breaks.
    ProfileList profiles;
    ReadProfiles(m_db, profiles);
    for (const auto& profile : profiles) {
        m_list->AddString(profile->name.c_str(), profile->profile, 0);
        m_shown[profile->profile] = profile->name;
    }
    m_list->SetCurData(m_current);

    auto button = [&](UINT id, int textId, CRect place) {
        auto* b = static_cast<MButton*>(m_manager.AddControl(
            new MButton(this, id, place, GetLangText(L"LAN", textId).c_str(), TRUE, TRUE)));
        b->SetImage(L"img_button.png", 4);
    };
    const int m = (r - l) / 2;
    button(kImportId, 26, CRect(10, b - 35, m - 5, b - 7));
    button(kExportId, 27, CRect(m + 5, b - 35, r - 10, b - 7));
    // The list has the focus from the start: the arrows and Enter choose a profile at once.
    SetFocusControl(m_list);
}

BOOL ProfileDlg::PreTranslateMessage(MSG* msg) {
    if (msg && msg->hwnd == GetSafeHwnd() && msg->message == WM_KEYDOWN &&
        msg->wParam == static_cast<WPARAM>(VK_ESCAPE) && !m_closing) {
        Close();  // nothing chosen
        return 1;
    }
    return MDialog::PreTranslateMessage(msg);
}

LRESULT ProfileDlg::OnMessage(UINT id, UINT code, UINT, LONG lParam) {
    if (m_closing || !m_list) {
        return 0;
    }
    if (id == kListId && code == NOTIFY_CLICKED) {
        const int profile = m_list->GetCurData();
        if (profile < 1) {
            return 0;
        }
        DropListFocus();
        if (m_closing) {
            return 1;  // committing an open edit refused a name and closed the dialog
        }
        Post(kProfileSwitch, profile);
        Close();
        return 1;
    }
    if (id == kListId && code == NOTIFY_EDITEND) {
        return OnRename(static_cast<int>(lParam));
    }
    if ((id == kImportId || id == kExportId) && code == NOTIFY_CLICKED) {
        DropListFocus();  // an open edit is committed (and a rename stored) first
        if (m_closing) {
            return 1;
        }
        int profile = m_list->GetCurData();
        if (profile < 1) {
            profile = m_current;
        }
        if (profile < 1) {
            return 0;
        }
        // Closed first: the file dialog that the choice opens has no pop-up behind it.
        Close();
        if (m_nameChanged) {
            Post(kProfileSwitch, profile);
        }
        Post(id == kImportId ? kProfileImport : kProfileExport, profile);
        return 1;
    }
    return 0;
}

BOOL ProfileDlg::OnNcActivate(BOOL active) {
    if (!active && !m_closing && m_list) {
        DropListFocus();
        if (m_nameChanged && !m_closing) {
            Post(kProfileSwitch, m_current);
        }
        Close();
    }
    return MDialog::OnNcActivate(active);
}

LRESULT ProfileDlg::OnRename(int editedRow) {
    // The list reports the edited row; it is also the selected one (a right press selects the
    // row it opens the editor on).
    const int row = editedRow >= 0 ? editedRow : m_list->GetCurSel();
    if (row < 0 || row >= m_list->GetItemCount()) {
        return 0;
    }
    const int profile = static_cast<int>(m_list->GetItemData(row));
    // What the store would keep of the typed text: no control characters, at most
    // kMaxNameLength characters. The list then shows exactly what was stored.
    const std::wstring name = NameFieldText(std::wstring(m_list->GetItemText(row).c_str()));
    if (name.empty()) {
        RestoreName(row, profile);  // nothing is stored; the dialog stays open
        return 0;
    }
    for (int other = 0; other < m_list->GetItemCount(); ++other) {
        if (other != row && std::wstring(m_list->GetItemText(other).c_str()) == name) {
            RestoreName(row, profile);
            if (m_nameChanged) {
                Post(kProfileSwitch, m_current);  // an earlier rename still switches
            }
            Close();
            Platform::Current().PostMessage(m_main, kMsgProfileRenameRefused, 0, 0);
            return 1;
        }
    }
    const PageResult stored = RenameProfile(m_db, profile, name);
    if (!stored.ok) {
        // Refused by the store's own rules or not written: the list keeps the stored name.
        RestoreName(row, profile);
        return 0;
    }
    m_shown[profile] = name;
    if (name != std::wstring(m_list->GetItemText(row).c_str())) {
        m_list->ModifyItemString(row, name.c_str());
        m_list->UpdateControl(TRUE);
    }
    m_current = profile;
    m_nameChanged = true;
    return 1;
}

void ProfileDlg::RestoreName(int row, int profile) {
    std::wstring name;
    if (!m_db.GetProfileName(profile, name)) {
        name = m_shown[profile];  // the store cannot be read: what the list showed before
    }
    m_list->ModifyItemString(row, name.c_str());
    m_list->UpdateControl(TRUE);
}

void ProfileDlg::DropListFocus() {
    if (m_manager.GetFocusControl() == m_list) {
        m_manager.SetFocusControl(nullptr);
    } else if (m_list->GetEditRow() >= 0) {
        m_list->CloseEdit(true);
    }
}

void ProfileDlg::Post(WPARAM choice, int profile) {
    Platform::Current().PostMessage(m_main, kMsgProfileChoice, choice, profile);
}

void ProfileDlg::Close() {
    m_closing = true;
    // Its close queued ahead of what is posted after this (DoOK would queue it behind), so the
    // modal loop ends and the pop-up is gone before the main window acts on a choice.
    PostMessageW(WM_CLOSE, IDOK, 0);
}
