/*
 * Draws onto a Cairo context, kept in m_cr, that either wraps a Bitmap's surface or shares a
 * context handed in by the caller. When no context could be made, m_cr stays null and every
 * drawing call returns at once, so that Canvas draws nothing. Each drawing call starts a fresh
 * path, sets its own source and line width, and then fills or strokes. Drawing calls that change
 * the operator or the transform wrap that change in save and restore. Save, Restore, Translate and
 * the clip calls change the shared context state, and the destructor flushes the target surface
 * before releasing the context.
 */
#include "quorl/render/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "quorl/render/TextFit.h"
#include "quorl/render/TextLayout.h"

namespace Quorl {

namespace {

// Recovers the cairo_t from the untyped pointer that m_cr and native handles are passed as.
cairo_t* Cr(void* p) {
    return static_cast<cairo_t*>(p);
}

// Cairo takes channels from 0 to 1, so each 0–255 component is divided by 255; 128 becomes about
// 0.502.
void SetColour(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0,
                          c.GetA() / 255.0);
}

void AddRect(cairo_t* cr, const CRect& r) {
    cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
}

// Replays the Path's segments into Cairo; new_path first drops any path left on the context, so
// earlier geometry is not filled or stroked again.
void AddPath(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    for (const Path::Segment& s : path.Segments()) {
        switch (s.op) {
            case Path::Op::MoveTo:
                cairo_move_to(cr, s.x, s.y);
                break;
            case Path::Op::LineTo:
                cairo_line_to(cr, s.x, s.y);
                break;
            case Path::Op::Arc: {
                // A zero or negative width or height is skipped, because scaling by zero would
                // leave Cairo with a non-invertible matrix and put the context in an error state.
                if (s.w <= 0 || s.h <= 0) {
                    break;
                }
                // An elliptic arc is a circular arc in a scaled space.
                const double rad = M_PI / 180.0;
                cairo_save(cr);
                // For the box x=10, y=20, w=40, h=20 this draws the unit circle around (30, 30),
                // scaled by 20 across and 10 down. Cairo stores path points in device space, so
                // restoring the matrix afterwards leaves the arc where it was drawn.
                cairo_translate(cr, s.x + s.w / 2.0, s.y + s.h / 2.0);
                cairo_scale(cr, s.w / 2.0, s.h / 2.0);
                // A negative sweep goes through cairo_arc_negative; cairo_arc would instead add
                // full turns until the end angle passes the start.
                if (s.sweepAngle >= 0) {
                    cairo_arc(cr, 0, 0, 1, s.startAngle * rad, (s.startAngle + s.sweepAngle) * rad);
                } else {
                    cairo_arc_negative(cr, 0, 0, 1, s.startAngle * rad,
                                       (s.startAngle + s.sweepAngle) * rad);
                }
                cairo_restore(cr);
                break;
            }
            case Path::Op::Close:
                cairo_close_path(cr);
                break;
            case Path::Op::NewFigure:
                cairo_new_sub_path(cr);
                break;
        }
    }
}

bool Usable(const Bitmap& image) {
    return image.IsValid();
}

}  // namespace

// Leaves m_cr null when the bitmap is invalid or Cairo fails on its surface; the failed context is
// destroyed here because nothing else owns it.
Canvas::Canvas(Bitmap& target) {
    if (!target.IsValid()) {
        return;
    }
    cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(target.NativeSurface()));
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return;
    }
    m_cr = cr;
    m_bitmap = &target;
    m_width = target.Width();
    m_height = target.Height();
}

// Shares a context owned by the caller: cairo_reference adds one reference, and the destructor's
// cairo_destroy gives it back, so the caller's own reference stays valid. Negative sizes are
// clamped to 0.
std::unique_ptr<Canvas> Canvas::FromNativeContext(void* cairoContext, int width, int height) {
    if (!cairoContext || cairo_status(Cr(cairoContext)) != CAIRO_STATUS_SUCCESS) {
        return nullptr;
    }
    std::unique_ptr<Canvas> canvas(new Canvas());
    canvas->m_cr = cairo_reference(Cr(cairoContext));
    canvas->m_width = std::max(width, 0);
    canvas->m_height = std::max(height, 0);
    return canvas;
}

// Flushing makes pending Cairo drawing reach the surface memory before anyone reads the bitmap's
// pixels directly.
Canvas::~Canvas() {
    if (m_cr) {
        cairo_surface_flush(cairo_get_target(Cr(m_cr)));
        cairo_destroy(Cr(m_cr));
    }
}

void Canvas::Save() {
    if (m_cr) {
        cairo_save(Cr(m_cr));
    }
}

void Canvas::Restore() {
    if (m_cr) {
        cairo_restore(Cr(m_cr));
    }
}

void Canvas::Translate(int dx, int dy) {
    if (m_cr) {
        cairo_translate(Cr(m_cr), dx, dy);
    }
}

// IsRectEmpty also covers negative sizes; setting such a rect to all zeros clips to nothing rather
// than to a flipped rectangle. The new_path call keeps a leftover path out of the clip.
void Canvas::IntersectClip(const CRect& rect) {
    if (!m_cr) {
        return;
    }
    CRect r = rect;
    if (r.IsRectEmpty()) {
        r.SetRectEmpty();
    }
    cairo_new_path(Cr(m_cr));
    AddRect(Cr(m_cr), r);
    cairo_clip(Cr(m_cr));
}

void Canvas::ResetClip() {
    if (m_cr) {
        cairo_reset_clip(Cr(m_cr));
    }
}

CRect Canvas::GetClipBox() const {
    if (!m_cr) {
        return {};
    }
    // Rounds outward so that a partly covered pixel counts: extents 0.5, 1.5 to 10.2, 9.0 give the
    // box (0, 1, 11, 9).
    double x1, y1, x2, y2;
    cairo_clip_extents(Cr(m_cr), &x1, &y1, &x2, &y2);
    CRect r(static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)),
            static_cast<int>(std::ceil(x2)), static_cast<int>(std::ceil(y2)));
    return r.IsRectEmpty() ? CRect() : r;
}

// Goes through ClearRect, so the opaque colour replaces the pixels instead of blending over them.
void Canvas::FillSolidRect(const CRect& rect, COLORREF colour) {
    ClearRect(rect, Color::FromCOLORREF(colour, 255));
}

// A fully transparent colour is skipped, since the default OVER operator would leave the pixels
// unchanged anyway.
void Canvas::FillRect(const CRect& rect, Color colour) {
    if (!m_cr || rect.IsRectEmpty() || colour.GetA() == 0) {
        return;
    }
    cairo_t* cr = Cr(m_cr);
    cairo_new_path(cr);
    SetColour(cr, colour);
    AddRect(cr, rect);
    cairo_fill(cr);
}

// Unlike FillRect, this goes on for alpha 0. With the SOURCE operator the colour replaces the
// pixels, transparency included, which is how a rectangle is cleared. Save and restore bring the
// previous operator back.
void Canvas::ClearRect(const CRect& rect, Color colour) {
    if (!m_cr || rect.IsRectEmpty()) {
        return;
    }
    cairo_t* cr = Cr(m_cr);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_new_path(cr);
    SetColour(cr, colour);
    AddRect(cr, rect);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Canvas::FillGradient(const CRect& rect, Color from, Color to, bool vertical) {
    if (!m_cr || rect.IsRectEmpty()) {
        return;
    }
    cairo_t* cr = Cr(m_cr);
    // The first and last rows (or columns) carry the two colours exactly.
    cairo_pattern_t* p = vertical
                             ? cairo_pattern_create_linear(0, rect.top + 0.5, 0, rect.bottom - 0.5)
                             : cairo_pattern_create_linear(rect.left + 0.5, 0, rect.right - 0.5, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, from.GetR() / 255.0, from.GetG() / 255.0,
                                      from.GetB() / 255.0, from.GetA() / 255.0);
    cairo_pattern_add_color_stop_rgba(p, 1, to.GetR() / 255.0, to.GetG() / 255.0, to.GetB() / 255.0,
                                      to.GetA() / 255.0);
    // PAD keeps the end colours beyond the stops, which covers the half pixels outside the inset
    // gradient line.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_new_path(cr);
    cairo_set_source(cr, p);
    AddRect(cr, rect);
    cairo_fill(cr);
    // The context holds its own reference to its source, so releasing the pattern here does not
    // cut short the fill.
    cairo_pattern_destroy(p);
}

void Canvas::DrawLine(float x1, float y1, float x2, float y2, Color colour, float width) {
    if (!m_cr || colour.GetA() == 0 || width <= 0) {
        return;
    }
    cairo_t* cr = Cr(m_cr);
    cairo_new_path(cr);
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

void Canvas::DrawRectangle(const CRect& rect, Color colour, float width) {
    if (!m_cr || rect.IsRectEmpty() || colour.GetA() == 0 || width <= 0) {
        return;
    }
    cairo_t* cr = Cr(m_cr);
    // The stroke is centred on the path, so the path is inset by half the width to keep the whole
    // outline inside rect. Rect (0, 0, 10, 10) with width 2 strokes the rectangle (1, 1, 8, 8) and
    // paints from 0 to 10. A width larger than the rect clamps the inner size at 0.
    const double half = width / 2.0;
    cairo_new_path(cr);
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_rectangle(cr, rect.left + half, rect.top + half,
                    std::max(0.0, rect.Width() - static_cast<double>(width)),
                    std::max(0.0, rect.Height() - static_cast<double>(width)));
    cairo_stroke(cr);
}

// Both ellipse calls build a Path and go through DrawPath or FillPath, so those early returns
// apply.
void Canvas::DrawEllipse(float x, float y, float w, float h, Color colour, float width) {
    Path p;
    p.AddEllipse(x, y, w, h);
    DrawPath(p, colour, width);
}

void Canvas::FillEllipse(float x, float y, float w, float h, Color colour) {
    Path p;
    p.AddEllipse(x, y, w, h);
    FillPath(p, colour);
}

void Canvas::DrawPath(const Path& path, Color colour, float width) {
    if (!m_cr || path.IsEmpty() || colour.GetA() == 0 || width <= 0) {
        return;
    }
    cairo_t* cr = Cr(m_cr);
    AddPath(cr, path);
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Canvas::FillPath(const Path& path, Color colour) {
    if (!m_cr || path.IsEmpty() || colour.GetA() == 0) {
        return;
    }
    cairo_t* cr = Cr(m_cr);
    AddPath(cr, path);
    SetColour(cr, colour);
    cairo_fill(cr);
}

// Draws the whole image unscaled, with its top-left corner at (x, y).
void Canvas::DrawImage(const Bitmap& image, int x, int y, BYTE alpha) {
    DrawImage(image, CRect(x, y, x + image.Width(), y + image.Height()), image.Bounds(), alpha);
}

void Canvas::DrawImage(const Bitmap& image, const CRect& dest, BYTE alpha) {
    DrawImage(image, dest, image.Bounds(), alpha);
}

void Canvas::DrawImage(const Bitmap& image, const CRect& dest, const CRect& src, BYTE alpha) {
    if (!m_cr || !Usable(image) || dest.IsRectEmpty() || src.IsRectEmpty() || alpha == 0) {
        return;
    }
    // Only the part of src inside the image is drawn; a src wholly outside the image draws
    // nothing.
    CRect from;
    if (!from.IntersectRect(src, image.Bounds())) {
        return;
    }
    // Shrink the destination by the part of the source that lay outside the image.
    const double sx = static_cast<double>(dest.Width()) / src.Width();
    // For example, src (-10, 0, 90, 100) on an 80 by 100 image, drawn into dest (0, 0, 200, 200),
    // gives sx = sy = 2 and from (0, 0, 80, 100). The target is then 160 by 200 at (20, 0), so the
    // 10 missing source columns become 20 untouched destination columns.
    const double sy = static_cast<double>(dest.Height()) / src.Height();
    const double dx = dest.left + (from.left - src.left) * sx;
    const double dy = dest.top + (from.top - src.top) * sy;
    const double dw = from.Width() * sx, dh = from.Height() * sy;

    cairo_t* cr = Cr(m_cr);
    // A sub-surface keeps sampling inside the source rectangle, so that neighbouring frames
    // of a strip never bleed into a scaled piece.
    cairo_surface_t* piece =
        cairo_surface_create_for_rectangle(static_cast<cairo_surface_t*>(image.NativeSurface()),
                                           from.left, from.top, from.Width(), from.Height());
    // The clip limits painting to the target box. Translate and then scale map the sub-surface's
    // origin onto that box, so one source pixel covers sx by sy destination pixels.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, dx, dy, dw, dh);
    cairo_clip(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, piece, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    // PAD repeats the piece's edge pixels for samples just outside it, so bilinear scaling does
    // not fade the borders toward transparent.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Exact 1:1 draws use nearest sampling so that pixels arrive unchanged; with m_smooth off,
    // scaled draws use nearest sampling too.
    const bool unscaled = sx == 1.0 && sy == 1.0;
    cairo_pattern_set_filter(
        pattern, (unscaled || !m_smooth) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    if (alpha == 255) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, alpha / 255.0);
    }
    cairo_restore(cr);
    cairo_surface_destroy(piece);
}

void Canvas::DrawImageNine(const Bitmap& image, const CRect& dest, const CRect& src, int corner,
                           BYTE alpha) {
    DrawImageNine(image, dest, src, corner, corner, corner, corner, alpha);
}

void Canvas::DrawImageNine(const Bitmap& image, const CRect& dest, const CRect& src, int left,
                           int top, int right, int bottom, BYTE alpha) {
    if (!m_cr || !Usable(image) || dest.IsRectEmpty() || src.IsRectEmpty()) {
        return;
    }
    // Margins must fit the source and the destination; shrink them in proportion when not.
    auto fit = [](int& a, int& b, int limit) {
        // Negative margins count as 0. When both together exceed limit, they are cut in proportion
        // and b takes the rounding remainder. Margins 30 and 30 with limit 40 give total 60, a =
        // 30 * 40 / 60 = 20 and b = 20.
        a = std::max(a, 0);
        b = std::max(b, 0);
        if (a + b > limit) {
            const int total = a + b;
            a = a * limit / total;
            b = limit - a;
        }
    };
    // The limit is the smaller of the two sizes, so the margins fit both the source and the
    // destination.
    fit(left, right, std::min(src.Width(), dest.Width()));
    fit(top, bottom, std::min(src.Height(), dest.Height()));

    // These are the column and row edges of the nine cells. Corners keep their size, edge cells
    // stretch along one axis and the centre along both. A cell of zero size, from a zero margin,
    // is skipped by DrawImage's empty check.
    const int sx[4] = {src.left, src.left + left, src.right - right, src.right};
    const int sy[4] = {src.top, src.top + top, src.bottom - bottom, src.bottom};
    const int dx[4] = {dest.left, dest.left + left, dest.right - right, dest.right};
    const int dy[4] = {dest.top, dest.top + top, dest.bottom - bottom, dest.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            DrawImage(image, CRect(dx[col], dy[row], dx[col + 1], dy[row + 1]),
                      CRect(sx[col], sy[row], sx[col + 1], sy[row + 1]), alpha);
        }
    }
}

void Canvas::CopyBitmap(const Bitmap& src, const CRect& srcRect, int x, int y) {
    if (!m_cr || !Usable(src) || srcRect.IsRectEmpty()) {
        return;
    }
    cairo_t* cr = Cr(m_cr);
    cairo_save(cr);
    // SOURCE replaces the destination pixels, alpha included. The 1:1 mapping makes DrawImage use
    // nearest sampling, so the pixels are copied exactly.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    DrawImage(src, CRect(x, y, x + srcRect.Width(), y + srcRect.Height()), srcRect, 255);
    cairo_restore(cr);
}

int Canvas::DrawText(const CString& text, const CRect& rect, const Font& font, Color colour,
                     UINT format) {
    if (!m_cr || text.IsEmpty()) {
        return 0;
    }
    // DT_CALCRECT goes straight to the layout at the font's own size, with no size fitting.
    if (format & DT_CALCRECT) {
        return DrawTextLayout(Cr(m_cr), text, rect, font, colour, format);
    }
    // FitText gets the font's size, a lower bound and a measuring callback. The callback lays the
    // text out at a candidate size and format, wrapping at rect's width unless the format is
    // single-line, in which case 0 is passed.
    const int minSize = DefaultMinTextSize(font.GetSize());
    const auto sized = [&font](int size) { return Font(font.GetFace(), size, font.GetStyle()); };
    const TextFit fit =
        FitText(rect, font.GetSize(), minSize, format, [&](int size, UINT measured) {
            return MeasureTextLayout(text, sized(size), measured,
                                     (measured & DT_SINGLELINE) ? 0 : rect.Width());
        });
    // A new Font is built only when the fitted size differs from the font's own.
    const Font drawn = fit.size == font.GetSize() ? font : sized(fit.size);
    const int height = DrawTextLayout(Cr(m_cr), text, rect, drawn, colour, fit.format);
    // The fit result is recorded against the current text owner whether or not anyone observes
    // text drawing.
    NoteTextFit(ScopedTextOwner::Current(), text, fit.ellipsised);
    if (IsTextDrawObserved()) {
        // The reported layout uses the drawn font and fitted format. It is wrapped at rect's width
        // only when the text wraps or was ellipsised.
        const bool wraps = !(fit.format & DT_SINGLELINE) && (fit.format & DT_WORDBREAK);
        TextDraw draw{text,    rect, GetClipBox(), font.GetSize(),
                      minSize, fit,  {},           ScopedTextOwner::Current()};
        draw.laidOut =
            MeasureTextLayout(text, drawn, fit.format, wraps || fit.ellipsised ? rect.Width() : 0);
        ReportTextDraw(draw);
    }
    return height;
}

// Needs no context, so it also works on a Canvas whose m_cr is null.
CSize Canvas::MeasureText(const CString& text, const Font& font, UINT format, int maxWidth) const {
    return MeasureTextLayout(text, font, format, maxWidth);
}

}  // namespace Quorl
