#pragma once

#include <optional>
#include <span>

#include "quorl/controls/picture/MPicture.h"
#include "quorl/core/MControl.h"

// What the settings pages build and place alike.
namespace PageParts {

// The pages' text colours: titles and values, and the labels of the areas.
inline constexpr Quorl::ARGB kTitleColour = 0xFFFFFFFF;
inline constexpr Quorl::ARGB kLabelColour = 0xFFB8D3EF;

// A skin picture into the page.
void AddPicture(Quorl::MControl& page, Quorl::UINT id, const wchar_t* image,
                Quorl::enumShowMode mode);
// An empty text into the page, its title set by the language texts.
void AddText(Quorl::MControl& page, Quorl::UINT id, Quorl::ARGB colour, Quorl::UINT align);

// A field's text as a number (clamped to int); nothing for text that is none.
std::optional<int> FieldNumber(const Quorl::CString& text);

// A control and the language text it shows as its title.
struct Title {
    Quorl::UINT id;
    int text;
};
void ApplyTitles(Quorl::MControl& page, std::span<const Title> titles);

// A control and the text beside it that names it to assistive technology.
struct Label {
    Quorl::UINT control;
    Quorl::UINT label;
};
void LinkLabels(Quorl::MControl& page, std::span<const Label> labels);

// Where a control goes: design pixels from the page origin (kPageLeft, kPageTop), scaled.
struct Place {
    Quorl::UINT id;
    int left, top, right, bottom;
};
void PlaceControls(Quorl::MControl& page, Quorl::CRect client, float scale,
                   std::span<const Place> places);
// One design rectangle of the page, scaled, in the client's pixels.
Quorl::CRect PageRect(Quorl::CRect client, float scale, int left, int top, int right, int bottom);

}  // namespace PageParts
