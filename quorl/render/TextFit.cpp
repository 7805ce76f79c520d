/*
 * Chooses the pixel size and ellipsis for a text to be drawn in a rectangle, and records which
 * texts each owner drew cut short. FitText steps down one size at a time, using a caller-supplied
 * measure function. ScopedTextOwner sets the current owner for this thread, and NoteTextFit
 * records cut texts for that owner under a lock. TooltipWithCutTexts later puts those texts in
 * front of the owner's tooltip. A single observer, used by tests, is told of each draw.
 */
#include "quorl/render/TextFit.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "quorl/render/TextFormat.h"

namespace Quorl {

namespace {

// This is per thread, so owners on different drawing threads never mix.
thread_local const void* t_owner = nullptr;

// Texts drawn cut, by owner; a few per owner at most.
std::mutex g_cutLock;
std::map<const void*, std::vector<CString>> g_cut;
constexpr size_t kCutTextsKept = 16;

std::mutex g_observerLock;
TextDrawObserver g_observer;
std::atomic<bool> g_observed{false};

bool Wraps(UINT format) {
    return !(format & DT_SINGLELINE) && (format & DT_WORDBREAK);
}

bool Fits(const CRect& rect, CSize laidOut, UINT format) {
    return laidOut.cx <= rect.Width() && (!Wraps(format) || laidOut.cy <= rect.Height());
}

}  // namespace

// For example, 16 gives (48+3)/4 = 12. 11 gives 9. 8 gives max(9, 6) = 9, which min caps back to
// 8, so the result never exceeds size.
int DefaultMinTextSize(int size) {
    return std::min(size, std::max(9, (size * 3 + 3) / 4));
}

TextFit FitText(const CRect& rect, int size, int minSize, UINT format, const TextMeasure& measure) {
    TextFit fit{size, format, false, false};
    // With no width, or when only a rectangle is being calculated, the text keeps its size and
    // format.
    if (rect.Width() <= 0 || (format & DT_CALCRECT)) {
        return fit;
    }
    // Measured unbounded on one line, or wrapped at the width without an ellipsis.
    const UINT measured = format & ~(DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS);
    // A minSize above size becomes size, and one below 1 becomes 1.
    const int smallest = std::clamp(minSize, 1, std::max(size, 1));
    // The first size whose layout fits wins, so the largest fitting size is drawn.
    for (int s = size; s >= smallest; --s) {
        if (Fits(rect, measure(s, measured), format)) {
            fit.size = s;
            fit.shrunk = s < size;
            return fit;
        }
    }
    fit.size = smallest;
    fit.shrunk = smallest < size;
    fit.ellipsised = true;
    // An ellipsis the caller already asked for is kept, and END is added only when none was given.
    if (!(format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))) {
        fit.format |= DT_END_ELLIPSIS;
    }
    return fit;
}

// The previous owner is saved so that nested scopes restore it when they end.
ScopedTextOwner::ScopedTextOwner(const void* owner) : m_previous(t_owner) {
    t_owner = owner;
}

ScopedTextOwner::~ScopedTextOwner() {
    t_owner = m_previous;
}

const void* ScopedTextOwner::Current() {
    return t_owner;
}

void NoteTextFit(const void* owner, const CString& text, bool ellipsised) {
    if (!owner) {
        return;
    }
    std::lock_guard guard(g_cutLock);
    auto found = g_cut.find(owner);
    // A text drawn whole is removed, and an owner left with no texts is dropped from the map.
    if (!ellipsised) {
        if (found != g_cut.end()) {
            std::erase(found->second, text);
            if (found->second.empty()) {
                g_cut.erase(found);
            }
        }
        return;
    }
    std::vector<CString>& texts = g_cut[owner];
    if (std::find(texts.begin(), texts.end(), text) != texts.end()) {
        return;
    }
    // Texts drawn long ago (a title since replaced) make room for new ones.
    if (texts.size() >= kCutTextsKept) {
        // The oldest text is dropped first, which keeps at most kCutTextsKept texts.
        texts.erase(texts.begin());
    }
    texts.push_back(text);
}

bool IsTextCut(const void* owner, const CString& text) {
    std::lock_guard guard(g_cutLock);
    auto found = g_cut.find(owner);
    return found != g_cut.end() &&
           std::find(found->second.begin(), found->second.end(), text) != found->second.end();
}

void ForgetTextOwner(const void* owner) {
    std::lock_guard guard(g_cutLock);
    g_cut.erase(owner);
}

CString TooltipWithCutTexts(const void* owner, const CString& tooltip) {
    std::lock_guard guard(g_cutLock);
    auto found = g_cut.find(owner);
    if (found == g_cut.end()) {
        return tooltip;
    }
    CString shown;
    for (const CString& text : found->second) {
        // A cut text equal to the tooltip is skipped so that it does not appear twice.
        if (text != tooltip) {
            shown += text;
            shown += L'\n';
        }
    }
    // Without a tooltip after them, the trailing newline is removed.
    if (tooltip.IsEmpty() && !shown.IsEmpty()) {
        shown.Delete(shown.GetLength() - 1);
    }
    return shown + tooltip;
}

void SetTextDrawObserver(TextDrawObserver observer) {
    std::lock_guard guard(g_observerLock);
    g_observed = static_cast<bool>(observer);
    g_observer = std::move(observer);
}

bool IsTextDrawObserved() {
    // This lets drawing code skip building a TextDraw without taking the lock.
    return g_observed.load(std::memory_order_relaxed);
}

void ReportTextDraw(const TextDraw& draw) {
    TextDrawObserver observer;
    {
        std::lock_guard guard(g_observerLock);
        // The observer is copied under the lock and called outside it, so it may call
        // SetTextDrawObserver without deadlocking on the non-recursive mutex.
        observer = g_observer;
    }
    if (observer) {
        observer(draw);
    }
}

}  // namespace Quorl
