/*
 * Turns an InstanceMessage into one JSON line and reads such a line back. Line() writes each
 * member through Quote, which escapes quotes, backslashes, every byte below 0x20 and 0x7F, so the
 * output holds no newline except the final one. Parse() walks the line with a Reader cursor and
 * ReadValue, and refuses anything that is not a flat object of strings, whole numbers, booleans or
 * string arrays. The Reader keeps only the first problem, with its byte offset, and each step
 * returns false so a failure passes straight up. Members stay in a vector in insertion order, and
 * every lookup scans it by name.
 */
#include "app/platform/InstanceMessage.h"

#include <cstdio>

namespace {

void Quote(const std::string& text, std::string& out) {
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += ch;  // bytes from 0x80 up as they are, UTF-8 or not
        }
    }
    out += '"';
}

void AppendUtf8(uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A cursor over the line; every step says what it found wrong.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Failed() const { return !problem_.empty(); }
    const std::string& Problem() const { return problem_; }
    // Keeps only the first reason, so an outer step failing after an inner one does not hide the
    // cause; it always returns false so callers can write return Fail(...) or Take(c) ||
    // Fail(...).
    bool Fail(const std::string& why) {
        if (problem_.empty()) {
            problem_ = why + " at byte " + std::to_string(at_);
        }
        return false;
    }
    // Newlines are not skipped: Parse is given the line without its '\n', so a raw newline
    // anywhere makes the line fail.
    void SkipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r')) {
            ++at_;
        }
    }
    bool AtEnd() const { return at_ >= text_.size(); }
    // Skips spaces before looking, so callers never skip them themselves; on a mismatch the cursor
    // stays after the spaces and no problem is recorded.
    bool Take(char c) {
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Expect(char c) { return Take(c) || Fail(std::string("expected '") + c + "'"); }
    // Returns '\0' at the end of the text, which matches no value kind, so ReadValue reports the
    // end as a value of no known kind.
    char Peek() {
        SkipSpace();
        return at_ < text_.size() ? text_[at_] : '\0';
    }

    // Appends the decoded bytes to out. Inside the quotes no spaces are skipped; a raw byte below
    // 0x20 is refused, while bytes from 0x20 up, 0x7F and 0x80 up included, are taken as they are.
    bool String(std::string& out) {
        if (!Expect('"')) {
            return false;
        }
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return Fail("a control character inside a string");
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            // A backslash as the last byte leaves the loop and ends as an unterminated string.
            if (at_ >= text_.size()) {
                break;
            }
            const char e = text_[at_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t code = 0;
                    if (!Hex4(code)) {
                        return false;
                    }
                    if (code >= 0xD800 && code < 0xDC00) {
                        uint32_t low = 0;
                        // Fewer than two bytes left, or anything but a backslash and u next, means
                        // the high surrogate stands alone.
                        if (at_ + 1 >= text_.size() || text_[at_] != '\\' ||
                            text_[at_ + 1] != 'u') {
                            return Fail("a lone surrogate");
                        }
                        at_ += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) {
                            return Fail("a lone surrogate");
                        }
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        return Fail("a lone surrogate");
                    }
                    AppendUtf8(code, out);
                    break;
                }
                default:
                    return Fail("an unknown escape");
            }
        }
        return Fail("an unterminated string");
    }

    // Whole numbers only, up to 18 digits: 18 nines stay below 2^63, so the unsigned value always
    // fits int64_t and negating it cannot overflow; a 19th digit fails at once.
    bool Number(int64_t& out) {
        SkipSpace();
        const size_t start = at_;
        const bool negative = at_ < text_.size() && text_[at_] == '-';
        if (negative) {
            ++at_;
        }
        uint64_t value = 0;
        size_t digits = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            if (++digits > 18) {
                return Fail("a number too large");
            }
            value = value * 10 + static_cast<uint64_t>(text_[at_++] - '0');
        }
        // start is where the sign or first digit lies; with more than one digit a leading '0' is
        // refused, so 0 and -0 pass but 0123 fails. A lone '-' has no digits and fails here too.
        if (digits == 0 || (digits > 1 && text_[start + (negative ? 1 : 0)] == '0')) {
            return Fail("a malformed number");
        }
        // A fraction or exponent is refused rather than cut off, so 1.5 is never read as 1.
        if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) {
            return Fail("a number that is not whole");
        }
        out = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
        return true;
    }

    // Matches word as a prefix only; a longer run such as truex is taken as true here and then
    // fails in Parse where ',' or '}' is expected.
    bool Word(std::string_view word) {
        SkipSpace();
        if (text_.substr(at_, word.size()) == word) {
            at_ += word.size();
            return true;
        }
        return false;
    }

private:
    bool Hex4(uint32_t& code) {
        if (at_ + 4 > text_.size()) {
            return Fail("a short \\u escape");
        }
        for (int i = 0; i < 4; ++i) {
            const char h = text_[at_++];
            const int digit = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                return Fail("a bad \\u escape");
            }
            code = code * 16 + static_cast<uint32_t>(digit);
        }
        return true;
    }

    // The Reader does not own the text; the viewed line must outlive it.
    std::string_view text_;
    // Offset of the next unread byte, also the number named in the problem.
    size_t at_ = 0;
    std::string problem_;
};

// Picks the kind by the next byte: a quote, a sign or digit, the words true and false, then '['.
// An array holds only strings; [] is read as an empty list, and a trailing comma fails because a
// quote must follow it.
bool ReadValue(Reader& in, InstanceMessage::Value& value) {
    const char next = in.Peek();
    if (next == '"') {
        std::string text;
        if (!in.String(text)) {
            return false;
        }
        value = std::move(text);
        return true;
    }
    if (next == '-' || (next >= '0' && next <= '9')) {
        int64_t number = 0;
        if (!in.Number(number)) {
            return false;
        }
        value = number;
        return true;
    }
    if (in.Word("true")) {
        value = true;
        return true;
    }
    if (in.Word("false")) {
        value = false;
        return true;
    }
    if (in.Take('[')) {
        InstanceMessage::Strings list;
        if (!in.Take(']')) {
            do {
                if (in.Peek() != '"') {
                    return in.Fail("an array of something other than strings");
                }
                std::string item;
                if (!in.String(item)) {
                    return false;
                }
                list.push_back(std::move(item));
            } while (in.Take(','));
            if (!in.Expect(']')) {
                return false;
            }
        }
        value = std::move(list);
        return true;
    }
    // '{' gets its own reason; null, any other bare word or the end of the line fall to the
    // general one.
    return in.Fail(next == '{' ? "a nested object" : "a value of no known kind");
}

}  // namespace

// A name already there keeps its place and takes the new value; a new name is appended, so Line
// writes members in the order they were first set.
InstanceMessage& InstanceMessage::Set(const std::string& name, Value value) {
    for (auto& member : members_) {
        if (member.first == name) {
            member.second = std::move(value);
            return *this;
        }
    }
    members_.emplace_back(name, std::move(value));
    return *this;
}

// Linear scan returning the first member with that name; Parse refuses duplicates and Set replaces
// them, so there is at most one.
const InstanceMessage::Value* InstanceMessage::Find(std::string_view name) const {
    for (const auto& member : members_) {
        if (member.first == name) {
            return &member.second;
        }
    }
    return nullptr;
}

// Null when the member is missing or holds another kind, since std::get_if gives null on a kind
// mismatch.
const std::string* InstanceMessage::Text(std::string_view name) const {
    const Value* v = Find(name);
    return v ? std::get_if<std::string>(v) : nullptr;
}

// Same lookup as Text, copied into an optional, so a missing member and one of another kind look
// alike.
std::optional<int64_t> InstanceMessage::Number(std::string_view name) const {
    const Value* v = Find(name);
    const int64_t* n = v ? std::get_if<int64_t>(v) : nullptr;
    return n ? std::optional<int64_t>(*n) : std::nullopt;
}

std::optional<bool> InstanceMessage::Flag(std::string_view name) const {
    const Value* v = Find(name);
    const bool* b = v ? std::get_if<bool>(v) : nullptr;
    return b ? std::optional<bool>(*b) : std::nullopt;
}

const InstanceMessage::Strings* InstanceMessage::List(std::string_view name) const {
    const Value* v = Find(name);
    return v ? std::get_if<Strings>(v) : nullptr;
}

// No spaces are written. A list is the only kind left after the first three checks, so std::get
// finds it. Example: version 1 and error x give {"version":1,"error":"x"} followed by '\n'.
std::string InstanceMessage::Line() const {
    std::string out = "{";
    for (size_t i = 0; i < members_.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        Quote(members_[i].first, out);
        out += ':';
        const Value& v = members_[i].second;
        if (const auto* text = std::get_if<std::string>(&v)) {
            Quote(*text, out);
        } else if (const auto* number = std::get_if<int64_t>(&v)) {
            out += std::to_string(*number);
        } else if (const auto* flag = std::get_if<bool>(&v)) {
            out += *flag ? "true" : "false";
        } else {
            const Strings& list = std::get<Strings>(v);
            out += '[';
            for (size_t j = 0; j < list.size(); ++j) {
                if (j > 0) {
                    out += ',';
                }
                Quote(list[j], out);
            }
            out += ']';
        }
    }
    out += "}\n";
    return out;
}

// Members are appended directly rather than through Set, so a repeated name is refused instead of
// replacing the first. On failure, problem, when given, gets the first reason with its byte
// offset, and nothing is returned.
std::optional<InstanceMessage> InstanceMessage::Parse(std::string_view line, std::string* problem) {
    Reader in(line);
    InstanceMessage message;
    bool ok = in.Expect('{');
    // Take('}') right after '{' accepts the empty object {}.
    if (ok && !in.Take('}')) {
        do {
            std::string name;
            Value value;
            if (in.Peek() != '"') {
                ok = in.Fail("expected a member name");
                break;
            }
            if (!in.String(name) || !in.Expect(':') || !ReadValue(in, value)) {
                ok = false;
                break;
            }
            if (message.Has(name)) {
                ok = in.Fail("a member given twice");
                break;
            }
            message.members_.emplace_back(std::move(name), std::move(value));
        } while (in.Take(','));
        // Skipped once a member failed, so that member's reason stays the one reported.
        ok = ok && in.Expect('}');
    }
    // Trailing spaces are allowed; any other byte after the closing brace fails.
    in.SkipSpace();
    if (ok && !in.AtEnd()) {
        ok = in.Fail("bytes after the object");
    }
    if (!ok) {
        if (problem != nullptr) {
            *problem = in.Problem();
        }
        return std::nullopt;
    }
    return message;
}
