/*
 * Turns a string, a font and DT_* flags into a Pango layout, then draws it into a cairo context or
 * measures it. Configure is the shared path for every entry point: Prepare normalises length and
 * line breaks, Describe and SetText set the font and attributes, and the flags then choose
 * wrapping, alignment and ellipsizing. DrawTextLayout places and clips the layout in a rectangle.
 * MeasureTextLayout and CountMissingGlyphs lay out on a per-thread 1x1 surface, and measurements
 * are cached per thread. SetLayoutLanguage and NotifyFontsChanged bump a global generation, and
 * each thread's cache is cleared the next time it is used after such a bump.
 */
#include "quorl/render/TextLayout.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <string>
#include <unordered_map>

#include "quorl/render/TextFormat.h"

namespace Quorl {

namespace {

// Measurements kept per thread, and their generation: new fonts or another language measure
// anew.
constexpr size_t kMeasuresKept = 1024;
// Each thread's measurement cache remembers the value it was filled under and is cleared when this
// has moved on.
std::atomic<unsigned> g_measureGeneration{0};

std::mutex g_languageLock;
PangoLanguage* g_language = nullptr;  // null: the locale's

// Read under the lock that SetLayoutLanguage writes under, so a reader on another thread gets
// either the old pointer or the new one.
PangoLanguage* LayoutLanguage() {
    std::lock_guard guard(g_languageLock);
    return g_language;
}

// Longer texts are cut: no control shows more, and layout time grows with the length.
constexpr int kMaxTextLength = 65536;

// The caller owns the returned description and must free it. An empty face falls back to "Sans",
// and the size is clamped to 1..1000 pixels and scaled to Pango units, so a size of 0 or -5 lays
// out at 1 px and 14 at 14 * PANGO_SCALE.
PangoFontDescription* Describe(const Font& font) {
    PangoFontDescription* d = pango_font_description_new();
    const std::string face = font.GetFace().IsEmpty() ? "Sans" : font.GetFace().ToUtf8();
    pango_font_description_set_family(d, face.c_str());
    pango_font_description_set_absolute_size(d, std::clamp(font.GetSize(), 1, 1000) * PANGO_SCALE);
    pango_font_description_set_weight(d, font.IsBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, font.IsItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return d;
}

// CRLF is replaced before lone CR and LF, so "a\r\nb" becomes "a b" with one space rather than
// two. Without DT_SINGLELINE, only CRLF collapses to "\n", so each break counts once.
CString Prepare(const CString& text, UINT format) {
    CString t = text.GetLength() > kMaxTextLength ? text.Left(kMaxTextLength) : text;
    if (format & DT_SINGLELINE) {
        t.Replace(L"\r\n", L" ");
        t.Replace(L'\r', L' ');
        t.Replace(L'\n', L' ');
    } else {
        t.Replace(L"\r\n", L"\n");
    }
    return t;
}

// Replaces both the text and the whole attribute list. The language attribute is added only when
// one was set; otherwise Pango picks the locale's. The layout holds its own reference to the list,
// so the local one is released.
void SetText(PangoLayout* layout, const CString& text, const Font& font) {
    const std::string utf8 = text.ToUtf8();
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    if (PangoLanguage* language = LayoutLanguage()) {
        pango_attr_list_insert(attrs, pango_attr_language_new(language));
    }
    if (font.IsUnderline()) {
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    }
    if (font.IsStrikeout()) {
        pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
}

// Logical width in whole pixels under the layout's current width setting, so callers set the width
// before asking.
int NaturalWidth(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return logical.width;
}

// Lays the text out for a box of the given size (0 = unbounded); answers whether the
// layout's width is bounded, in which case Pango applies the alignment itself.
bool Configure(PangoLayout* layout, const CString& source, const Font& font, UINT format, int width,
               int height) {
    const CString text = Prepare(source, format);
    PangoFontDescription* d = Describe(font);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    SetText(layout, text, font);

    // Both wrapping and ellipsizing need a positive width. With width 0 and DT_END_ELLIPSIS
    // neither applies, the layout stays unbounded and false is returned, so the caller aligns the
    // text itself.
    const bool single = format & DT_SINGLELINE;
    const bool wrap = !single && (format & DT_WORDBREAK) && width > 0;
    const bool ellipsis =
        (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) && width > 0;
    pango_layout_set_single_paragraph_mode(layout, single);
    if (!wrap && !ellipsis) {
        return false;
    }
    // Pango aligns lines only within a set width, which is why the alignment is chosen here and
    // nowhere on the unbounded path.
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_alignment(layout, (format & DT_CENTER)  ? PANGO_ALIGN_CENTER
                                       : (format & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                                             : PANGO_ALIGN_LEFT);
    if (wrap) {
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    if (!ellipsis) {
        return true;
    }
    // A height limit only matters for wrapped, ellipsized text, where Pango then drops the lines
    // that do not fit and ellipsizes the last one kept.
    if (wrap && height > 0) {
        pango_layout_set_height(layout, height * PANGO_SCALE);
    }
    if ((format & DT_WORD_ELLIPSIS) && !wrap) {
        // Keep whole words and put the ellipsis after the last one that fits; measured
        // unbounded, as a bounded single line would wrap.
        pango_layout_set_width(layout, -1);
        if (NaturalWidth(layout) <= width) {
            pango_layout_set_width(layout, width * PANGO_SCALE);
            return true;
        }
        // Tries the prefix before each space, from the last space backwards. With "open the file"
        // it tries "open the…", then "open…", and stops when no space lies past index 0 or a
        // prefix trims to nothing. A fitting candidate already carries its ellipsis, so the
        // function returns without asking Pango to ellipsize.
        for (int cut = text.ReverseFind(L' '); cut > 0; cut = text.Left(cut).ReverseFind(L' ')) {
            CString candidate = text.Left(cut);
            candidate.TrimRight();
            if (candidate.IsEmpty()) {
                break;
            }
            SetText(layout, candidate + L"\u2026", font);
            if (NaturalWidth(layout) <= width) {
                pango_layout_set_width(layout, width * PANGO_SCALE);
                return true;
            }
        }
        // Restores the full text at the bounded width, then falls through so that Pango ends the
        // text with its own ellipsis.
        SetText(layout, text, font);  // one word too long: cut inside it
        pango_layout_set_width(layout, width * PANGO_SCALE);
    }
    // DT_PATH_ELLIPSIS cuts the middle; DT_END_ELLIPSIS, and DT_WORD_ELLIPSIS when wrapping or
    // when no word boundary fits, cut the end.
    pango_layout_set_ellipsize(
        layout, (format & DT_PATH_ELLIPSIS) ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END);
    return true;
}

// A 1x1 surface and context per thread, created on first use and destroyed when the thread exits,
// giving measuring layouts a context without drawing anywhere visible.
cairo_t* MeasuringContext() {
    thread_local struct Holder {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(surface);
        ~Holder() {
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    } holder;
    return holder.cr;
}

}  // namespace

// Empty text returns 0 at once. When drawing, an empty rectangle or a fully transparent colour
// also returns 0 without laying anything out, so 0 is not always a measured height.
int DrawTextLayout(cairo_t* cr, const CString& text, const CRect& rect, const Font& font,
                   Color colour, UINT format) {
    if (text.IsEmpty()) {
        return 0;
    }
    const bool measureOnly = format & DT_CALCRECT;
    if (!measureOnly && (rect.IsRectEmpty() || colour.GetA() == 0)) {
        return 0;
    }
    PangoLayout* layout = pango_cairo_create_layout(cr);
    const bool bounded = Configure(layout, text, font, format, std::max(rect.Width(), 0),
                                   std::max(rect.Height(), 0));
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    if (!measureOnly) {
        int x = rect.left;
        if (!bounded) {
            // For example, with a rect 100 wide, text 60 wide and DT_CENTER, free is 40 and x
            // becomes left + 20. Text wider than the rect gives a negative free and shifts left
            // under DT_CENTER or DT_RIGHT. Subtracting logical.x lines the logical box up with the
            // computed x.
            const int free = rect.Width() - logical.width;
            x += (format & DT_CENTER) ? free / 2 : (format & DT_RIGHT) ? free : 0;
            x -= logical.x;
        }
        int y = rect.top;
        // Pango has no vertical alignment, so the vertical place is computed here in both the
        // bounded and unbounded cases.
        const int freeY = rect.Height() - logical.height;
        y += (format & DT_VCENTER) ? freeY / 2 : (format & DT_BOTTOM) ? freeY : 0;
        // The save and restore keep the clip and the source colour off the caller's context.
        // new_path discards any path the caller left, so the clip is this rectangle alone.
        cairo_save(cr);
        if (!(format & DT_NOCLIP)) {
            cairo_new_path(cr);
            cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
            cairo_clip(cr);
        }
        cairo_set_source_rgba(cr, colour.GetR() / 255.0, colour.GetG() / 255.0,
                              colour.GetB() / 255.0, colour.GetA() / 255.0);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
    }
    g_object_unref(layout);
    // The logical height is returned whether or not anything was drawn.
    return logical.height;
}

// Empty text gives a zero size without touching the cache.
CSize MeasureTextLayout(const CString& text, const Font& font, UINT format, int maxWidth) {
    if (text.IsEmpty()) {
        return {};
    }
    // Every paint measures its texts again to see whether they fit: the same texts, mostly.
    thread_local std::unordered_map<std::wstring, CSize> measured;
    thread_local unsigned measuredGeneration = 0;
    const unsigned generation = g_measureGeneration.load(std::memory_order_acquire);
    // Rather than evicting single entries, the whole map is dropped once it holds kMeasuresKept
    // entries, which bounds it to 1024.
    if (measuredGeneration != generation || measured.size() >= kMeasuresKept) {
        measured.clear();
        measuredGeneration = generation;
    }
    // The key joins face, size, style, flags, clamped width and text with newlines and spaces, so
    // that neighbouring numbers such as size 14 and style 0 stay apart.
    std::wstring key = font.GetFace().GetString();
    key += L'\n';
    key += std::to_wstring(font.GetSize()) + L' ' + std::to_wstring(font.GetStyle()) + L' ' +
           std::to_wstring(format) + L' ' + std::to_wstring(std::max(maxWidth, 0)) + L'\n';
    key += text.GetString();
    if (auto known = measured.find(key); known != measured.end()) {
        return known->second;
    }
    PangoLayout* layout = pango_cairo_create_layout(MeasuringContext());
    // Height 0 puts no line limit on wrapped text. The bounded flag is ignored because only the
    // logical extents are wanted.
    Configure(layout, text, font, format, std::max(maxWidth, 0), 0);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    const CSize size(logical.width, logical.height);
    measured.emplace(std::move(key), size);
    return size;
}

// Bumping the generation makes every thread measure again, since the language can change shaping
// and font choice.
void SetLayoutLanguage(const std::string& tag) {
    std::lock_guard guard(g_languageLock);
    // Pango keeps every language it was given for the process's life.
    g_language = tag.empty() ? nullptr : pango_language_from_string(tag.c_str());
    g_measureGeneration.fetch_add(1, std::memory_order_release);
}

// Laid out as one unbounded line, with no cache, so each character is shaped exactly once for the
// count.
int CountMissingGlyphs(const CString& text, const Font& font) {
    if (text.IsEmpty()) {
        return 0;
    }
    PangoLayout* layout = pango_cairo_create_layout(MeasuringContext());
    Configure(layout, text, font, DT_SINGLELINE, 0, 0);
    const int missing = pango_layout_get_unknown_glyphs_count(layout);
    g_object_unref(layout);
    return missing;
}

// The generation is bumped so that cached sizes are dropped. The font map is told to reload its
// configuration only when the default map is fontconfig-based.
void NotifyFontsChanged() {
    g_measureGeneration.fetch_add(1, std::memory_order_release);
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(map)) {
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
    }
}

}  // namespace Quorl
