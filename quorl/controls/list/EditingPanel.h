#pragma once

#include <memory>

#include "quorl/controls/container/MPanel.h"
#include "quorl/controls/list/CEditWindow.h"

namespace Quorl {

// A scrolling panel with an in-place editor over one of its rows: the edit ends, keeping what
// was typed, when the panel loses the focus, is hidden or is disabled. The editor is made on
// first use and lives as long as the panel.
class EditingPanel : public MPanel, protected CEditWindowClient {
public:
    using MPanel::MPanel;

    BOOL SetControlFocus(BOOL focus) override;
    void SetControlVisible(BOOL visible) override;
    void SetControlEnabled(BOOL enabled) override;

protected:
    // Ends an open edit as a click elsewhere would.
    virtual void EndEditOnLeaving() = 0;
    // The editor in the panel's font, placed at rect on the host; null when none can be made.
    CEditWindow* PlaceEditor(CRect rect, EditAlign align);

    CEditWindow* m_editor = nullptr;
    std::unique_ptr<CEditWindow> m_editorOwner;
};

}  // namespace Quorl
