/*
 * Shared helpers for the settings pages: they add skin pictures and texts, read a numeric field,
 * apply language titles and labels, and place controls by scaled design rectangles measured from
 * the page origin.
 */
#include "app/mainwnd/pages/PageParts.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <string>

#include "app/lang/LangText.h"
#include "app/mainwnd/FrameLayout.h"
#include "quorl/controls/text/MText.h"

using namespace Quorl;

namespace PageParts {

void AddPicture(MControl& page, UINT id, const wchar_t* image, enumShowMode mode) {
    auto* p = static_cast<MPicture*>(page.AddControl(new MPicture(&page, id, CRect(), TRUE, TRUE)));
    p->SetImage(image, 1);
    p->SetShowMode(mode, 10);
}

void AddText(MControl& page, UINT id, ARGB colour, UINT align) {
    auto* t = static_cast<MText*>(page.AddControl(new MText(&page, id, CRect(), L"", TRUE)));
    t->SetTextColor(Color(colour));
    t->SetAlignment(align);
}

// wcstol must consume the whole text: "" and "12a" give nothing, "12" gives 12, leading whitespace
// is accepted, and a long beyond int is clamped to INT_MIN or INT_MAX.
std::optional<int> FieldNumber(const CString& text) {
    const wchar_t* begin = text.GetString();
    wchar_t* end = nullptr;
    const long value = std::wcstol(begin, &end, 10);
    if (end == begin || *end != L'\0') {
        return std::nullopt;
    }
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

void ApplyTitles(MControl& page, std::span<const Title> titles) {
    // Each title is looked up in the "LAN" section of the language texts, so the control must
    // already be on the page.
    for (const Title& t : titles) {
        static_cast<MControlFont*>(page.GetControl(t.id))
            ->SetTitle(GetLangText(L"LAN", t.text).c_str());
    }
}

void LinkLabels(MControl& page, std::span<const Label> labels) {
    for (const Label& l : labels) {
        page.GetControl(l.control)->SetLabelledBy(l.label);
    }
}

CRect PageRect(CRect client, float s, int left, int top, int right, int bottom) {
    // Offsets are scaled first and then added to the client corner moved by kPageLeft and
    // kPageTop, so the page origin itself is not scaled.
    const int x0 = client.left + kPageLeft, y0 = client.top + kPageTop;
    return CRect(x0 + Scaled(s, left), y0 + Scaled(s, top), x0 + Scaled(s, right),
                 y0 + Scaled(s, bottom));
}

void PlaceControls(MControl& page, CRect client, float s, std::span<const Place> places) {
    for (const Place& p : places) {
        page.GetControl(p.id)->SetRect(PageRect(client, s, p.left, p.top, p.right, p.bottom));
    }
}

}  // namespace PageParts
