#pragma once

#include "quorl/window/MDialog.h"

// The About window: logo, the mouse's firmware version and the footer.
class AboutDlg : public Quorl::MDialog {
public:
    static constexpr Quorl::UINT kCloseId = 30, kLogoId = 32, kVersionId = 33, kVersion2Id = 34,
                                 kFooterId = 35;

    // The version number the device link read (0 without a mouse).
    explicit AboutDlg(unsigned firmwareVersion = 0) : m_firmware(firmwareVersion) {}

    // Centred on the parent, run modally.
    Quorl::UINT Show(Quorl::HWND parent);

    void InitUI(Quorl::CRect rect) override;
    Quorl::BOOL OnInitDialog() override;
    Quorl::LRESULT OnMessage(Quorl::UINT id, Quorl::UINT code, Quorl::UINT wParam,
                             Quorl::LONG lParam) override;

private:
    unsigned m_firmware;
};
