#pragma once

#include "quorl/controls/edit/MEditEx.h"

namespace Quorl {

// A sign-in field: an MEditEx with a larger font and its text inset to leave room for an
// icon on the left.
class CLogonEdit : public MEditEx {
public:
    CLogonEdit(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
               BOOL enabled);
    const wchar_t* GetClassNameW() override { return L"CLogonEdit"; }
};

}  // namespace Quorl
