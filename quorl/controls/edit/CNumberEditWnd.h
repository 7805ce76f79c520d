#pragma once

#include "quorl/controls/edit/CEditWnd.h"

namespace Quorl {

// The editor of NumberEdit: centred, digits only, as many digits as the field's range allows.
class CNumberEditWnd : public CEditWnd {
public:
    using CEditWnd::CEditWnd;
    const wchar_t* GetClassNameW() const override { return L"CNumberEditWnd"; }
};

}  // namespace Quorl
