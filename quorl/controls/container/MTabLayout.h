#pragma once

#include "quorl/controls/container/MPanel.h"

namespace Quorl {

// A page of a tab strip: a panel that lays nothing out and takes the pointer only over its
// children, so clicks on its empty parts reach what lies beneath.
class MTabLayout : public MPanel {
public:
    MTabLayout(MObject* parent, UINT id, CRect rect, BOOL visible);

    const wchar_t* GetClassNameW() override { return L"MTabLayout"; }
    void SetControlRect(CRect rect) override { m_rect = rect; }
    BOOL OnCheckMouseResponse(UINT flags, CPoint pt) override;
};

}  // namespace Quorl
