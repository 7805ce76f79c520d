#pragma once

#include <string>
#include <utility>
#include <vector>

#include "quorl/window/MDialog.h"

// The program's message box: a title, a message and one, two or no buttons. Results: 1 for
// the first button, 2 for the second one or when it is closed from outside.
class CUIMessageBox : public Quorl::MDialog {
public:
    static constexpr int kOneButton = 0;
    static constexpr int kTwoButtons = 4;
    static constexpr Quorl::UINT kTitleId = 31, kMessageId = 32, kOkId = 33, kCancelId = 34;

    CUIMessageBox();
    ~CUIMessageBox() override;

    void SetTexts(std::wstring title, std::wstring message);
    void SetButtonSet(int buttonSet) { m_buttonSet = buttonSet; }
    const std::wstring& Title() const { return m_title; }
    const std::wstring& Message() const { return m_message; }

    void InitUI(Quorl::CRect rect) override;
    // Escape is Cancel (the second button's result, as a box closed from outside).
    Quorl::BOOL PreTranslateMessage(Quorl::MSG* msg) override;
    Quorl::LRESULT OnMessage(Quorl::UINT id, Quorl::UINT code, Quorl::UINT wParam,
                             Quorl::LONG lParam) override;

private:
    std::wstring m_title;
    std::wstring m_message;
    int m_buttonSet = kOneButton;
};

// Opens a modal box over `parent` with the language texts `titleId` and `messageId` and the
// button set (0 one button, 4 two, anything else none); returns 1 or 2.
Quorl::UINT ShowMessageBox(int titleId, int messageId, Quorl::HWND parent, int buttonSet);
// The same with a message that is not a language text (what a refused file said).
Quorl::UINT ShowMessageBox(int titleId, const std::wstring& message, Quorl::HWND parent,
                           int buttonSet);

// Cancels every open message box (result 2): what the main window does when it closes.
// UI thread only.
void CloseMessageBoxes();

// The title and message of every open message box, oldest first. UI thread only.
std::vector<std::pair<std::wstring, std::wstring>> OpenMessageBoxTexts();
