/*
 * Holds an XML document as wide text plus a flat index of its elements, tolerates malformed input,
 * and edits the text in place. Parse scans the text once into Element records in elements_, where
 * index 0 stands for the whole document and also means none in every parent, child and sibling
 * link. Problems go to report_, and any except a missing or extra root marks the document
 * ill-formed. A cursor of parent_, current_ and remembered_ walks the tree for FindElement,
 * EnterElement and LeaveElement, and reads and writes act on current_. Edits go through Splice,
 * which rewrites the text and shifts stored offsets so no reparse is needed.
 */
#include "app/xml/XmlDocument.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "app/startup/IniFile.h"
#include "app/xml/XmlEscape.h"
#include "quorl/core/Utf8.h"

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Characters that end a tag or attribute name.
bool IsNameDelimiter(wchar_t c) {
    return IsBlank(c) || c == L'/' || c == L'>' || c == L'<' || c == L'=' || c == L'"' ||
           c == L'\'';
}

// Only ASCII letters, underscore, colon or any character from 0x80 up may start a name; digits,
// '-' and '.' may not.
bool IsNameStart(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c == L':' ||
           c >= 0x80;
}

// Checks names given by callers: besides the start rule it refuses delimiters, '&' and control
// characters anywhere, while still allowing e.g. a-1.b.
bool IsValidName(std::wstring_view name) {
    if (name.empty() || !IsNameStart(name[0])) {
        return false;
    }
    for (const wchar_t c : name) {
        if (IsNameDelimiter(c) || c == L'&' || c < 0x20) {
            return false;
        }
    }
    return true;
}

// Only a missing root and a root with siblings leave the ill-formed flag clear; IsWellFormed still
// refuses both by counting top-level elements.
bool IsParseProblemFatal(std::wstring_view name) {
    return name != L"no_root_element" && name != L"root_has_sibling";
}

}  // namespace

// Parsing the empty text leaves only the document record and reports no_root_element, so a new
// document is not well-formed until it gains a root.
XmlDocument::XmlDocument() {
    Parse();
}

// Puts the cursor at document level, before the first top-level element.
void XmlDocument::ResetCursor() {
    parent_ = 0;
    current_ = 0;
    remembered_ = 0;
}

// A null pointer is read as empty text.
bool XmlDocument::SetDocumentText(const wchar_t* text) {
    return SetDocumentText(text != nullptr ? std::wstring_view(text) : std::wstring_view());
}

// Replaces the text and clears the report and byte order mark; returns whether the new text is
// well-formed, keeping it either way.
bool XmlDocument::SetDocumentText(std::wstring_view text) {
    report_.Clear();
    text_.assign(text);
    bom_ = XmlByteOrderMark::None;
    Parse();
    ResetCursor();
    return IsWellFormed();
}

// Each failure leaves an empty parsed text with loadStatus_ saying why; ill-formed input keeps its
// decoded text but returns false.
bool XmlDocument::LoadFile(const std::filesystem::path& path) {
    report_.Clear();
    text_.clear();
    bom_ = XmlByteOrderMark::None;
    ResetCursor();
    auto fail = [this](XmlLoadStatus status) {
        loadStatus_ = status;
        text_.clear();
        Parse();
        return false;
    };

    // Binary mode, so the bytes reach DecodeXmlBytes unchanged.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        report_.Add(L"file_error", {{L"msg", Quorl::Utf8ToWide(std::strerror(errno))}});
        return fail(XmlLoadStatus::kCannotOpen);
    }
    // A size known up front refuses a huge file without reading it; the read loop still
    // stops one that grows.
    struct stat st;
    // Only a regular file's size is used up front; other files are limited by the read loop.
    bool tooLarge = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) &&
                    static_cast<unsigned long long>(st.st_size) > kMaxFileBytes;
    std::string bytes;
    char buffer[65536];
    size_t got;
    while (!tooLarge && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Exactly kMaxFileBytes still fits; one byte more stops the read.
        if (bytes.size() + got > kMaxFileBytes) {
            tooLarge = true;
            break;
        }
        bytes.append(buffer, got);
    }
    const bool readError = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    const int readErrno = errno;
    std::fclose(file);
    // A read error is reported in preference to the size limit.
    if (readError) {
        report_.Add(L"file_error", {{L"msg", Quorl::Utf8ToWide(std::strerror(readErrno))}});
        return fail(XmlLoadStatus::kReadFailed);
    }
    if (tooLarge) {
        report_.Add(L"truncation_error", {{L"length", std::to_wstring(kMaxFileBytes)}});
        return fail(XmlLoadStatus::kTooLarge);
    }
    report_.Add(L"read", {{L"length", std::to_wstring(bytes.size())}});

    text_ = DecodeXmlBytes(bytes, bom_, report_);
    Parse();
    // An ill-formed file still leaves its text and elements available for reading.
    loadStatus_ = IsWellFormed() ? XmlLoadStatus::kLoaded : XmlLoadStatus::kIllFormed;
    return loadStatus_ == XmlLoadStatus::kLoaded;
}

// Encodes text_ as it stands with the stored byte order mark setting; the cursor and elements are
// untouched.
bool XmlDocument::SaveFile(const std::filesystem::path& path) {
    const std::string bytes = EncodeXmlText(text_, bom_, report_);
    // Through a temporary file renamed over the target: a failed write leaves the old file.
    errno = 0;
    // errno is cleared first so the message reflects this write.
    if (!WriteFileAtomically(path.native(), bytes)) {
        report_.Add(L"file_error", {{L"msg", Quorl::Utf8ToWide(std::strerror(errno))}});
        return false;
    }
    report_.Add(L"write", {{L"length", std::to_wstring(bytes.size())}});
    return true;
}

// ---- parsing ----

void XmlDocument::Problem(std::wstring_view name, size_t offset, std::wstring_view tagName) {
    // A fatal problem sets kIllFormed on the document record, which only Parse clears by
    // rebuilding elements_.
    if (IsParseProblemFatal(name)) {
        elements_[0].flags |= kIllFormed;
    }
    if (tagName.empty()) {
        report_.Add(name, {{L"offset", std::to_wstring(offset)}});
    } else {
        report_.Add(name,
                    {{L"tagname", std::wstring(tagName)}, {L"offset", std::to_wstring(offset)}});
    }
}

// Grows capacity by half plus one, e.g. 8 to 13, the one covering zero capacity. References into
// elements_ are invalid afterwards, so callers fetch elements again by index.
uint32_t XmlDocument::AddElement(size_t start, uint32_t parent) {
    if (elements_.size() == elements_.capacity()) {
        elements_.reserve(elements_.capacity() + elements_.capacity() / 2 + 1);
    }
    Element element;
    element.start = start;
    element.parent = parent;
    elements_.push_back(element);
    return static_cast<uint32_t>(elements_.size() - 1);
}

// Appends child to parent's list; lastChild 0 means no children, since index 0 is never a child.
void XmlDocument::LinkLastChild(uint32_t parent, uint32_t child) {
    Element& owner = elements_[parent];
    if (owner.lastChild == 0) {
        owner.firstChild = child;
    } else {
        elements_[owner.lastChild].nextSibling = child;
        elements_[child].previousSibling = owner.lastChild;
    }
    owner.lastChild = child;
}

// Places element right after previous; element's parent must already be previous's parent, whose
// lastChild is updated when previous was last.
void XmlDocument::LinkAfter(uint32_t previous, uint32_t element) {
    const uint32_t next = elements_[previous].nextSibling;
    elements_[element].previousSibling = previous;
    elements_[element].nextSibling = next;
    elements_[previous].nextSibling = element;
    if (next != 0) {
        elements_[next].previousSibling = element;
    } else {
        elements_[elements_[element].parent].lastChild = element;
    }
}

// Returns from itself when that character already ends a name, and text_.size() at the end.
size_t XmlDocument::NameEnd(size_t from) const {
    while (from < text_.size() && !IsNameDelimiter(text_[from])) {
        ++from;
    }
    return from;
}

// The '>' that closes the tag whose name starts at from. Quotes count only where they open
// an attribute value. npos when the tag runs to the end of the text or into another '<'.
size_t XmlDocument::TagEnd(size_t from) const {
    // The last non-blank character outside values tells a value's opening quote from a stray one:
    // <a x="1>2"> skips the quoted '>', while in <a b"c> the quote is passed over as text.
    wchar_t lastSignificant = 0;
    for (size_t i = from; i < text_.size(); ++i) {
        const wchar_t c = text_[i];
        if (c == L'>') {
            return i;
        }
        if (c == L'<') {
            return std::wstring::npos;
        }
        if ((c == L'"' || c == L'\'') && lastSignificant == L'=') {
            const size_t close = text_.find(c, i + 1);
            if (close == std::wstring::npos) {
                return std::wstring::npos;
            }
            // Becoming the quote keeps a quote right after a closed value from opening another.
            i = close;
            lastSignificant = c;
            continue;
        }
        if (!IsBlank(c)) {
            lastSignificant = c;
        }
    }
    return std::wstring::npos;
}

// Requires a delimiter or the text end after the name, so <items> does not match item.
bool XmlDocument::NameIs(uint32_t element, std::wstring_view name) const {
    const size_t start = elements_[element].start + 1;
    return text_.compare(start, name.size(), name) == 0 &&
           (start + name.size() >= text_.size() || IsNameDelimiter(text_[start + name.size()]));
}

// Never stops with an error; malformed parts are reported and skipped, and every element gets a
// start, length and tag lengths.
void XmlDocument::Parse() {
    elements_.clear();
    // Room for about one element per 64 characters, to avoid early regrowth.
    elements_.reserve(text_.size() / 64 + 8);
    elements_.emplace_back();
    elements_[0].length = text_.size();

    const size_t n = text_.size();
    std::vector<uint32_t> open;
    // Entries are erased when their count reaches zero, so presence means at least one element of
    // that name is open.
    std::unordered_map<std::wstring, size_t> openByName;  // makes lone end tags cheap to spot
    auto elementName = [this](uint32_t element) {
        const size_t start = elements_[element].start + 1;
        return text_.substr(start, NameEnd(start) - start);
    };
    // Pops the innermost open element, making it end at offset length; endTagLength is 0 when it
    // closes without its own end tag.
    auto closeTop = [&](size_t length, size_t endTagLength) {
        const uint32_t element = open.back();
        open.pop_back();
        elements_[element].length = length - elements_[element].start;
        elements_[element].endTagLength = endTagLength;
        auto it = openByName.find(elementName(element));
        if (it != openByName.end() && --it->second == 0) {
            openByName.erase(it);
        }
    };
    auto startsWith = [&](size_t at, std::wstring_view what) {
        return text_.compare(at, what.size(), what) == 0;
    };

    size_t i = 0;
    while ((i = text_.find(L'<', i)) != std::wstring::npos) {
        // A '<' as the last character cannot begin anything, so parsing stops.
        if (i + 1 >= n) {
            Problem(L"unterminated_tag_syntax", i);
            break;
        }
        const wchar_t c = text_[i + 1];
        // Processing instructions and the declaration are skipped to "?>" and make no element.
        if (c == L'?') {
            const size_t end = text_.find(L"?>", i + 2);
            if (end == std::wstring::npos) {
                Problem(L"unterminated_tag_syntax", i);
                break;
            }
            i = end + 2;
            continue;
        }
        if (c == L'!') {
            // The default serves the malformed cases, which are reported and skipped to the next
            // '>'.
            std::wstring_view closing = L">";
            if (startsWith(i + 2, L"--")) {
                closing = L"-->";
            } else if (startsWith(i + 2, L"[CDATA[")) {
                closing = L"]]>";
            } else if (startsWith(i + 2, L"-")) {
                Problem(L"comment_tag_syntax", i);
            } else if (startsWith(i + 2, L"[")) {
                Problem(L"cdata_section_syntax", i);
                closing = L"]]>";
            } else if (startsWith(i + 2, L"DOCTYPE")) {
                // The internal subset may hold '>' inside brackets.
                int depth = 0;
                // The first character after "<!DOCTYPE", which is 9 characters long.
                size_t end = i + 9;
                for (; end < n; ++end) {
                    if (text_[end] == L'[') {
                        ++depth;
                    } else if (text_[end] == L']') {
                        --depth;
                    } else if (text_[end] == L'>' && depth <= 0) {
                        break;
                    }
                }
                if (end >= n) {
                    Problem(L"unterminated_tag_syntax", i);
                    break;
                }
                i = end + 1;
                continue;
            } else if (startsWith(i + 2, L"D") || startsWith(i + 2, L"d")) {
                Problem(L"doctype_tag_syntax", i);
            } else {
                Problem(L"exclamation_tag_syntax", i);
            }
            // Comment and CDATA contents are never scanned for tags.
            const size_t end = text_.find(closing, i + 2);
            if (end == std::wstring::npos) {
                Problem(L"unterminated_tag_syntax", i);
                break;
            }
            i = end + closing.size();
            continue;
        }
        if (c == L'/') {
            const size_t end = text_.find(L'>', i + 2);
            const size_t nextOpen = text_.find(L'<', i + 2);
            // An end tag cut off by another '<' is reported and parsing resumes at that '<'; with
            // no '>' left it stops.
            if (end == std::wstring::npos || nextOpen < end) {
                Problem(L"unterminated_tag_syntax", i);
                if (end == std::wstring::npos) {
                    break;
                }
                i = nextOpen;
                continue;
            }
            const std::wstring name = text_.substr(i + 2, NameEnd(i + 2) - (i + 2));
            // An end tag without a name or without an open element of that name is reported and
            // dropped, leaving the stack unchanged.
            if (name.empty() || openByName.find(name) == openByName.end()) {
                Problem(L"lone_end_tag", i, name);
            } else {
                // Ends because openByName guarantees a match on the stack. Elements still open
                // inside it are reported and end where the end tag starts, e.g. in <a><b></a>, b
                // ends at </a> and a takes the whole </a>.
                while (!NameIs(open.back(), name)) {
                    Problem(L"unended_start_tag", elements_[open.back()].start,
                            elementName(open.back()));
                    closeTop(i, 0);
                }
                closeTop(end + 1, end + 1 - i);
            }
            i = end + 1;
            continue;
        }
        // e.g. "< a" or "<1" is reported and scanning resumes one character later.
        if (!IsNameStart(c)) {
            Problem(L"first_tag_syntax", i);
            ++i;
            continue;
        }
        const size_t end = TagEnd(i + 1);
        // An unterminated start tag creates no element; parsing resumes at the next '<'.
        if (end == std::wstring::npos) {
            Problem(L"unterminated_tag_syntax", i);
            const size_t nextOpen = text_.find(L'<', i + 1);
            if (nextOpen == std::wstring::npos) {
                break;
            }
            i = nextOpen;
            continue;
        }
        // A top-level element's parent is the document record.
        const uint32_t parent = open.empty() ? 0 : open.back();
        const uint32_t element = AddElement(i, parent);
        LinkLastChild(parent, element);
        elements_[element].startTagLength = end + 1 - i;
        // end - 1 lies inside the tag, since TagEnd started on a name character and so returns
        // beyond it.
        if (text_[end - 1] == L'/') {
            elements_[element].flags |= kEmptyElement;
            elements_[element].length = end + 1 - i;
        } else {
            open.push_back(element);
            ++openByName[elementName(element)];
        }
        i = end + 1;
    }
    // Elements still open run to the end of the text.
    while (!open.empty()) {
        Problem(L"unended_start_tag", elements_[open.back()].start, elementName(open.back()));
        closeTop(n, 0);
    }

    // Extra roots are reported at the start of the second one.
    size_t topLevel = 0;
    for (uint32_t e = elements_[0].firstChild; e != 0; e = elements_[e].nextSibling) {
        ++topLevel;
    }
    if (topLevel == 0) {
        Problem(L"no_root_element", 0);
    } else if (topLevel > 1) {
        Problem(L"root_has_sibling",
                elements_[elements_[elements_[0].firstChild].nextSibling].start);
    }
}

// Needs no fatal problem and exactly one top-level element.
bool XmlDocument::IsWellFormed() const {
    if ((elements_[0].flags & kIllFormed) != 0) {
        return false;
    }
    const uint32_t root = elements_[0].firstChild;
    return root != 0 && elements_[root].nextSibling == 0;
}

// ---- cursor ----

bool XmlDocument::FindElement(std::wstring_view name) {
    // Searches forward from the sibling after current_, or from parent_'s first child when
    // current_ is 0, so repeated calls step through each match in order; on failure the cursor
    // stays put.
    uint32_t e = current_ != 0 ? elements_[current_].nextSibling : elements_[parent_].firstChild;
    for (; e != 0; e = elements_[e].nextSibling) {
        if (NameIs(e, name)) {
            current_ = e;
            remembered_ = 0;
            return true;
        }
    }
    return false;
}

// current_ becomes the parent, and the position inside is the child remembered by the last
// LeaveElement, or before the first child; so Leave then Enter returns to the same child unless
// FindElement ran in between.
bool XmlDocument::EnterElement() {
    if (current_ == 0) {
        return false;
    }
    parent_ = current_;
    current_ = remembered_;
    remembered_ = 0;
    return true;
}

// Fails at document level; otherwise the element left becomes current and its child is remembered
// for EnterElement.
bool XmlDocument::LeaveElement() {
    if (parent_ == 0) {
        return false;
    }
    remembered_ = current_;
    current_ = parent_;
    parent_ = elements_[parent_].parent;
    return true;
}

std::wstring XmlDocument::CurrentElementName() const {
    if (current_ == 0) {
        return {};
    }
    const size_t start = elements_[current_].start + 1;
    return text_.substr(start, NameEnd(start) - start);
}

// Walks the start tag from the end of the element name to its '>' and returns the first attribute
// whose name matches exactly, case included, or a span with found false.
XmlDocument::AttributeSpan XmlDocument::FindAttribute(uint32_t element,
                                                      std::wstring_view name) const {
    const Element& e = elements_[element];
    // For an empty element the '/' before '>' lies inside limit and is skipped as stray.
    const size_t limit = e.start + e.startTagLength - 1;  // the closing '>'
    size_t i = NameEnd(e.start + 1);
    while (i < limit) {
        while (i < limit && IsBlank(text_[i])) {
            ++i;
        }
        const size_t nameStart = i;
        i = NameEnd(i);
        if (i > limit) {
            i = limit;
        }
        if (i == nameStart) {
            ++i;  // a stray '/', quote or '='
            continue;
        }
        AttributeSpan span;
        span.nameEnd = i;
        size_t k = i;
        while (k < limit && IsBlank(text_[k])) {
            ++k;
        }
        if (k < limit && text_[k] == L'=') {
            ++k;
            while (k < limit && IsBlank(text_[k])) {
                ++k;
            }
            // With no closing quote before limit the value runs to limit.
            if (k < limit && (text_[k] == L'"' || text_[k] == L'\'')) {
                const size_t close = text_.find(text_[k], k + 1);
                span.quoted = true;
                span.valueStart = k + 1;
                span.valueEnd = close == std::wstring::npos || close > limit ? limit : close;
                i = span.valueEnd + 1;
            } else {
                span.valueStart = k;
                // An unquoted value ends at a blank or at a '/' just before '>', so <a b=c/> gives
                // c.
                while (k < limit && !IsBlank(text_[k]) && !(text_[k] == L'/' && k + 1 == limit)) {
                    ++k;
                }
                span.valueEnd = k;
                i = k;
            }
        } else {
            // A bare name such as <input disabled> gets an empty value span at the end of the
            // name.
            span.valueStart = span.valueEnd = span.nameEnd;
        }
        if (text_.compare(nameStart, span.nameEnd - nameStart, name) == 0 &&
            span.nameEnd - nameStart == name.size()) {
            span.found = true;
            return span;
        }
    }
    return {};
}

// Empty for no current element, an empty name, a missing attribute or an empty value, which the
// result cannot tell apart; otherwise the raw value passes through DecodeXmlAttribute.
std::wstring XmlDocument::ReadAttribute(std::wstring_view name) const {
    if (current_ == 0 || name.empty()) {
        return {};
    }
    const AttributeSpan span = FindAttribute(current_, name);
    if (!span.found) {
        return {};
    }
    return DecodeXmlAttribute(
        std::wstring_view(text_).substr(span.valueStart, span.valueEnd - span.valueStart));
}

// ---- writing ----

void XmlDocument::ReserveText(size_t needed) {
    // Grows to needed plus half plus 128, e.g. 1000 to 1628, so a run of small splices reallocates
    // rarely.
    if (needed > text_.capacity()) {
        text_.reserve(needed + needed / 2 + 128);
    }
}

// Elements starting at or after position move by the size change; elements starting before it and
// ending past it grow or shrink. E.g. 10 characters inserted at 50 move an element at 60 to 70,
// stretch one over 20..80 to 20..90 and leave one over 20..50 alone. Tag lengths are not touched,
// so callers adjust those.
void XmlDocument::Splice(size_t position, size_t removed, std::wstring_view inserted) {
    ReserveText(text_.size() - removed + inserted.size());
    text_.replace(position, removed, inserted);
    const auto delta =
        static_cast<std::ptrdiff_t>(inserted.size()) - static_cast<std::ptrdiff_t>(removed);
    // Starts at 1; the document record is set from the new text size below.
    for (size_t k = 1; k < elements_.size(); ++k) {
        Element& e = elements_[k];
        if (e.start >= position) {
            e.start += delta;
        } else if (e.start + e.length > position) {
            e.length += delta;
        }
    }
    elements_[0].length = text_.size();
}

// An element left unended extends only to where parsing closed it; make sure the elements
// above a new child cover it.
void XmlDocument::CoverInAncestors(uint32_t element) {
    // Extends each ancestor below the document record that ends before element does.
    const size_t end = elements_[element].start + elements_[element].length;
    for (uint32_t a = elements_[element].parent; a != 0; a = elements_[a].parent) {
        if (elements_[a].start + elements_[a].length < end) {
            elements_[a].length = end - elements_[a].start;
        }
    }
}

// Adds <name/> and CR LF and makes it current, returning false only for an invalid name. It goes
// after current_ as its next sibling, at the end of the text at document level, inside an empty
// parent after rewriting it, or before the parent's end tag.
bool XmlDocument::AppendElement(std::wstring_view name) {
    if (!IsValidName(name)) {
        return false;
    }
    const std::wstring tag = L"<" + std::wstring(name) + L"/>\r\n";
    uint32_t element;
    if (current_ != 0) {
        // Blanks after current_ are skipped only when a tag or the end follows, so the new tag
        // sits just before the next tag; when text follows, it goes straight after current_.
        size_t position = elements_[current_].start + elements_[current_].length;
        size_t next = position;
        while (next < text_.size() && IsBlank(text_[next])) {
            ++next;
        }
        if (next >= text_.size() || text_[next] == L'<') {
            position = next;
        }
        Splice(position, 0, tag);
        // Splice moved any element that started at position, so the new element alone begins
        // there.
        element = AddElement(position, parent_);
        LinkAfter(current_, element);
    } else if (parent_ == 0) {
        const size_t position = text_.size();
        Splice(position, 0, tag);
        element = AddElement(position, 0);
        LinkLastChild(0, element);
    } else if ((elements_[parent_].flags & kEmptyElement) != 0) {
        // <parent .../> becomes <parent ...>, CR LF, the child, </parent>.
        const Element& parent = elements_[parent_];
        const size_t slash = parent.start + parent.startTagLength - 2;
        const size_t nameStart = parent.start + 1;
        const std::wstring parentName = text_.substr(nameStart, NameEnd(nameStart) - nameStart);
        // e.g. <p/> with child c becomes <p>, CR LF, <c/>, CR LF, </p>: 13 characters replace 2,
        // and Splice stretches the parent from 4 to 15.
        Splice(slash, 2, L">\r\n" + tag + L"</" + parentName + L">");
        Element& rewritten = elements_[parent_];
        // The start tag loses its '/', and the end tag is "</", the name and ">".
        rewritten.startTagLength -= 1;
        rewritten.endTagLength = parentName.size() + 3;
        rewritten.flags &= ~kEmptyElement;
        // The child starts after the ">" and CR LF.
        element = AddElement(slash + 3, parent_);
        LinkLastChild(parent_, element);
    } else {
        const Element& parent = elements_[parent_];
        // For a parent left unended endTagLength is 0, so the tag goes at the end of its extent,
        // which Splice does not stretch; CoverInAncestors then extends the parent over the child.
        const size_t position = parent.start + parent.length - parent.endTagLength;
        Splice(position, 0, tag);
        element = AddElement(position, parent_);
        LinkLastChild(parent_, element);
    }
    Element& added = elements_[element];
    // Covers <name/> only; the CR LF stays outside the element.
    added.length = name.size() + 3;
    added.startTagLength = added.length;
    added.flags = kEmptyElement;
    CoverInAncestors(element);
    current_ = element;
    remembered_ = 0;
    return true;
}

// Fails with no current element or an invalid name; the value is escaped before it is written.
bool XmlDocument::WriteAttribute(std::wstring_view name, std::wstring_view value) {
    if (current_ == 0 || !IsValidName(name)) {
        return false;
    }
    const std::wstring escaped = EscapeXmlAttribute(value);
    const AttributeSpan span = FindAttribute(current_, name);
    const size_t before = text_.size();
    // A quoted value is replaced between its quotes.
    if (span.found && span.quoted) {
        Splice(span.valueStart, span.valueEnd - span.valueStart, escaped);
    } else if (span.found) {
        // A bare or unquoted attribute is rewritten from the end of its name, e.g. b=c or b alone
        // becomes b="new".
        Splice(span.nameEnd, span.valueEnd - span.nameEnd, L"=\"" + escaped + L"\"");
    } else {
        const Element& e = elements_[current_];
        // Before "/>" or ">", moved back over blanks but not into the name, e.g. <a  /> becomes <a
        // x="1"  />.
        size_t close = e.start + e.startTagLength - ((e.flags & kEmptyElement) != 0 ? 2 : 1);
        const size_t nameEnd = NameEnd(e.start + 1);
        while (close > nameEnd && IsBlank(text_[close - 1])) {
            --close;
        }
        Splice(close, 0, L" " + std::wstring(name) + L"=\"" + escaped + L"\"");
    }
    // Splice already changed the element's length because the edit lies inside it; only the start
    // tag length needs the size change here.
    elements_[current_].startTagLength += text_.size() - before;
    return true;
}
