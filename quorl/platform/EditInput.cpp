/*
 * Turns text coming into an edit into a wide string of kept characters. The UTF-8 overload decodes
 * each sequence with DecodeOne and skips a single byte whenever decoding fails, while the wide
 * overload takes each unit as a code point. Both feed a Cleaner, which folds CR and CR LF into LF
 * and then asks Keep whether each character survives in single- or multi-line use.
 */
#include "quorl/platform/EditInput.h"

namespace Quorl {

namespace {

// The length of the well-formed sequence at s[i] and its code point, or 0.
std::size_t DecodeOne(std::string_view s, std::size_t i, char32_t& cp) {
    // b reads relative to i, and continuation bytes are read only after the length check below.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = b(0);
    std::size_t n = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        n = 2, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    // min rejects overlong forms. C1 81 decodes to 0x41 but needs at least 0x80, so it fails,
    // while C3 A9 gives 0xE9 with length 2.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return n;
}

bool Keep(char32_t cp, bool multiLine) {
    if (cp == U'\t') {
        return true;
    }
    if (cp == U'\n') {
        return multiLine;
    }
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
        return false;
    }
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0xFFFE && cp != 0xFFFF;
}

// Builds the cleaned text one code point at a time; CR LF and a lone CR are one line break.
class Cleaner {
public:
    explicit Cleaner(bool multiLine) : m_multiLine(multiLine) {}
    void Add(char32_t cp) {
        // m_afterCr is updated before the early return, so an LF right after a CR is swallowed
        // once, and CR CR still gives two breaks.
        const bool afterCr = m_afterCr;
        m_afterCr = cp == U'\r';
        if (cp == U'\r') {
            cp = U'\n';
        } else if (cp == U'\n' && afterCr) {
            return;
        }
        if (Keep(cp, m_multiLine)) {
            m_out += static_cast<wchar_t>(cp);
        }
    }
    void Break() { m_afterCr = false; }
    std::wstring Take() { return std::move(m_out); }

private:
    bool m_multiLine;
    bool m_afterCr = false;
    std::wstring m_out;
};

}  // namespace

std::wstring CleanEditInput(std::string_view utf8, bool multiLine) {
    Cleaner cleaner(multiLine);
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t n = DecodeOne(utf8, i, cp);
        if (n == 0) {
            ++i;  // a malformed byte goes, the rest is read on
            // Break keeps a CR before a bad byte from merging with an LF after it.
            cleaner.Break();
            continue;
        }
        cleaner.Add(cp);
        i += n;
    }
    return cleaner.Take();
}

std::wstring CleanEditInput(std::wstring_view text, bool multiLine) {
    Cleaner cleaner(multiLine);
    for (wchar_t ch : text) {
        cleaner.Add(static_cast<char32_t>(ch));
    }
    return cleaner.Take();
}

}  // namespace Quorl
