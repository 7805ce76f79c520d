/*
 * Extends MControl with a title, alignment, a font description and a strip image cut into equal
 * state frames. The font starts from the Manager's defaults. Each font setter drops the cached
 * Font, which GetGDIFont rebuilds on its next call. Images are loaded through the host's
 * resources, so none can be set without a host.
 */
#include "quorl/core/MControlFont.h"

#include "quorl/core/ControlHost.h"
#include "quorl/render/Manager.h"
#include "quorl/render/WindowResources.h"

namespace Quorl {

MControlFont::MControlFont(MObject* parent, UINT id, CRect rect, const wchar_t* title, BOOL visible,
                           BOOL enabled, BOOL response)
    : MControl(parent, id, rect, visible, enabled, response),
      m_title(title),
      m_fontName(Manager::GetFontName()),
      m_fontSize(Manager::GetFontWidth()) {}

MControlFont::~MControlFont() = default;

BOOL MControlFont::TakeImage(ImgResInfo* info, int stateCount) {
    if (!info || !info->GetImage() || stateCount < 1) {
        return 0;
    }
    m_image = info;
    m_stateCount = stateCount;
    // Frames are equal slices of the strip's width: 120 pixels with 4 states gives frames 30 wide,
    // and integer division drops any remainder.
    m_frameWidth = info->GetImage()->Width() / stateCount;
    m_frameHeight = info->GetImage()->Height();
    UpdateControl(TRUE);
    return 1;
}

BOOL MControlFont::SetImage(UINT resourceId, CString type, int stateCount) {
    // A state count below 1 is turned away before the resources are asked for anything.
    if (!m_host || stateCount < 1) {
        return 0;
    }
    return TakeImage(m_host->GetResources().AddImgResInfo(resourceId, type, stateCount, TRUE),
                     stateCount);
}

BOOL MControlFont::SetImage(const wchar_t* fileName, int stateCount) {
    if (!m_host || !fileName || !*fileName || stateCount < 1) {
        return 0;
    }
    if (!TakeImage(m_host->GetResources().AddImgResInfo(fileName, stateCount), stateCount)) {
        return 0;
    }
    // The path is kept only once the image has been taken.
    m_imagePath = fileName;
    return 1;
}

void MControlFont::SetTitle(const wchar_t* title) {
    // A new title also drops the cached font.
    m_gdiFont.reset();
    SetControlTitle(title);
    if (m_visible) {
        RequestRepaint(m_rect, TRUE);
    }
}

void MControlFont::SetAlignment(UINT h) {
    if (h == m_hAlign) {
        return;
    }
    m_hAlign = h;
    if (m_visible) {
        RequestRepaint(m_rect, TRUE);
    }
}

void MControlFont::SetVAlignment(UINT v) {
    if (v == m_vAlign) {
        return;
    }
    m_vAlign = v;
    if (m_visible) {
        RequestRepaint(m_rect, TRUE);
    }
}

void MControlFont::SetAlignment(UINT h, UINT v) {
    if (h == m_hAlign && v == m_vAlign) {
        return;
    }
    m_hAlign = h;
    m_vAlign = v;
    if (m_visible) {
        RequestRepaint(m_rect, TRUE);
    }
}

void MControlFont::SetFont(const wchar_t* face, int size, int style) {
    m_fontName = face;
    m_fontSize = size;
    m_fontStyle = style;
    // No repaint is asked for here; the new font is built on the next GetGDIFont.
    m_gdiFont.reset();
}

void MControlFont::SetFontName(CString face) {
    m_fontName = face;
    m_gdiFont.reset();
}

void MControlFont::SetFontWidth(int size) {
    m_fontSize = size;
    m_gdiFont.reset();
}

void MControlFont::SetFontStyle(int style) {
    m_fontStyle = style;
    m_gdiFont.reset();
}

const Font& MControlFont::GetGDIFont() {
    if (!m_gdiFont) {
        // Only the bold, italic and underline bits are kept, and the face name is cut to its first
        // 32 characters.
        const int style = m_fontStyle & (FontStyleBold | FontStyleItalic | FontStyleUnderline);
        m_gdiFont.emplace(m_fontName.Left(32), m_fontSize, style);
    }
    return *m_gdiFont;
}

std::unique_ptr<FontFamily> MControlFont::GetFontFamily(const wchar_t* face) {
    if (!m_host || !face) {
        return nullptr;
    }
    FontFamily* family = m_host->GetResources().FindTempFont(face);
    // Returns a copy of the host's family; null when there is no host, no face, or no such font.
    return family ? std::make_unique<FontFamily>(*family) : nullptr;
}

}  // namespace Quorl
