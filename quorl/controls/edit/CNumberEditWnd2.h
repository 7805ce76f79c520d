#pragma once

#include "quorl/controls/edit/CEditWnd.h"

namespace Quorl {

// The editor of NumberEdit2; the same rules as CNumberEditWnd.
class CNumberEditWnd2 : public CEditWnd {
public:
    using CEditWnd::CEditWnd;
    const wchar_t* GetClassNameW() const override { return L"CNumberEditWnd2"; }
};

}  // namespace Quorl
