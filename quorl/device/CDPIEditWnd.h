#pragma once

#include "quorl/device/ValueEditWnd.h"

namespace Quorl {

// DPIControl's in-place number entry: ValueEditWnd's behaviour in the control's red on
// charcoal.
class CDPIEditWnd : public ValueEditWnd {
public:
    static constexpr COLORREF kText = RGB(216, 59, 48);
    static constexpr COLORREF kBack = RGB(58, 58, 57);

    CDPIEditWnd(MControl& owner, std::function<CString()> ownerText,
                std::function<void()> focusLost = {})
        : ValueEditWnd(owner, std::move(ownerText), kText, kBack, std::move(focusLost)) {}
};

}  // namespace Quorl
