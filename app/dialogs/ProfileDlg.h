#pragma once

#include <map>
#include <string>

#include "quorl/window/MDialog.h"

class DeviceDataDB;
namespace Quorl {
class DListBox;
}

// The pop-up profile list above the main window's profile button: a click switches to a
// profile, a right click renames it in place, the two buttons import into or export the
// selected profile. Every choice is posted to the main window as kMsgProfileChoice
// (DialogMessages.h); a rename to another profile's name is posted as
// kMsgProfileRenameRefused. After a rename the switch to the renamed profile is posted when
// the dialog closes, before any import or export.
class ProfileDlg : public Quorl::MDialog {
public:
    static constexpr Quorl::UINT kListId = 31, kImportId = 32, kExportId = 33;
    // The dialog spans the button's width, from 240 above its top to 5 above it.
    static constexpr int kAboveButton = 240, kGapToButton = 5;

    // `currentProfile`: the main window's current profile id; `mainWnd`: where it posts.
    ProfileDlg(int currentProfile, Quorl::HWND mainWnd, DeviceDataDB& db);
    ProfileDlg(int currentProfile, Quorl::HWND mainWnd);

    // The screen rect above a button given in the main window's client coordinates.
    static Quorl::CRect RectAboveButton(Quorl::HWND mainWnd, Quorl::CRect buttonClient);
    // Opens the dialog "ProfileDlg" over the main window at the screen rect and runs it
    // modally (show command 5); returns the modal result once it is destroyed.
    static Quorl::UINT Open(Quorl::HWND mainWnd, int currentProfile, Quorl::CRect screenRect,
                            DeviceDataDB& db);
    static Quorl::UINT Open(Quorl::HWND mainWnd, int currentProfile, Quorl::CRect screenRect);

    void InitUI(Quorl::CRect rect) override;
    Quorl::LRESULT OnMessage(Quorl::UINT id, Quorl::UINT code, Quorl::UINT wParam,
                             Quorl::LONG lParam) override;
    Quorl::BOOL OnNcActivate(Quorl::BOOL active) override;
    // Escape closes it without a choice.
    Quorl::BOOL PreTranslateMessage(Quorl::MSG* msg) override;

    int GetCurrentProfile() const { return m_current; }
    bool IsNameChanged() const { return m_nameChanged; }
    // True once the dialog asked its modal loop to end.
    bool IsClosing() const { return m_closing; }
    Quorl::DListBox* GetList() const { return m_list; }

private:
    Quorl::LRESULT OnRename(int row);
    // Puts the profile's stored name (in the current language) back into the row.
    void RestoreName(int row, int profile);
    // Takes the focus from the list (an open edit is committed first).
    void DropListFocus();
    // Posts the switch to the renamed profile when there is one pending, then closes.
    void Post(Quorl::WPARAM choice, int profile);
    void Close();

    DeviceDataDB& m_db;
    Quorl::HWND m_main;
    int m_current;
    bool m_nameChanged = false;
    bool m_closing = false;
    Quorl::DListBox* m_list = nullptr;
    std::map<int, std::wstring> m_shown;  // the names as the list shows them, by profile
};
