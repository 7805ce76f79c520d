/*
 * Ends a panel's open edit whenever the panel loses focus, is hidden or is disabled. It also
 * creates the panel's single CEditWindow and places it in the panel's font.
 */
#include "quorl/controls/list/EditingPanel.h"

#include "quorl/paint/PaintManager.h"

namespace Quorl {

BOOL EditingPanel::SetControlFocus(BOOL focus) {
    MPanel::SetControlFocus(focus);
    if (!focus) {
        // The base focus update runs first and the edit ends after it; the call returns 1 either
        // way.
        EndEditOnLeaving();
    }
    return 1;
}

void EditingPanel::SetControlVisible(BOOL visible) {
    if (!visible) {
        EndEditOnLeaving();
    }
    MPanel::SetControlVisible(visible);
}

void EditingPanel::SetControlEnabled(BOOL enabled) {
    if (!enabled) {
        EndEditOnLeaving();
    }
    MPanel::SetControlEnabled(enabled);
}

CEditWindow* EditingPanel::PlaceEditor(CRect rect, EditAlign align) {
    if (!m_manager || !m_manager->GetPaintWnd()) {
        return nullptr;
    }
    if (!m_editorOwner) {
        // The editor gets no owner control; the slot lets it clear m_editor when it is destroyed.
        // Colours are set once here, while font and alignment are set on every call.
        m_editorOwner = std::make_unique<CEditWindow>(static_cast<CEditWindowClient*>(this),
                                                      nullptr, &m_editor);
        m_editor = m_editorOwner.get();
        m_editor->SetColours(kListEditText, kListEditBack);
    }
    m_editor->SetAlignment(align);
    m_editor->SetEditFont(m_fontName, m_fontSize, (m_fontStyle & FontStyleBold) != 0,
                          (m_fontStyle & FontStyleItalic) != 0);
    return m_editor->Create(m_manager->GetPaintWnd(), rect) ? m_editor : nullptr;
}

}  // namespace Quorl
