/*
 * Parses, steps and sizes the integer values of number fields against a NumberRange. ReadNumber is
 * the shared parser. CommitNumber needs the whole text to be a number, while StepNumber needs only
 * a leading one after spaces or tabs. Both end in Clamp.
 */
#include "quorl/controls/edit/NumberRule.h"

#include <algorithm>
#include <cstdint>

namespace Quorl {

namespace {

// Reads an optional sign and digits from text[i]; saturates instead of overflowing.
bool ReadNumber(std::wstring_view text, std::size_t& i, std::int64_t& value) {
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
        negative = text[i] == L'-';
        ++i;
    }
    const std::size_t first = i;
    value = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        // Capping at INT32_MAX + 1 keeps any run of digits inside int64, and once negated it still
        // reaches INT32_MIN; for example "99999999999" stops at 2147483648.
        value = std::min<std::int64_t>(value * 10 + (text[i] - L'0'), INT32_MAX + 1LL);
        ++i;
    }
    if (negative) {
        value = -value;
    }
    return i > first;
}

int Clamp(std::int64_t value, NumberRange r) {
    // When min is above max, the upper bound becomes min, so {5, 3} clamps every value to 5.
    return static_cast<int>(std::clamp<std::int64_t>(value, r.min, std::max(r.min, r.max)));
}

}  // namespace

int CommitNumber(std::wstring_view text, NumberRange range, int previous) {
    std::size_t i = 0;
    std::int64_t value = 0;
    if (!ReadNumber(text, i, value) || i != text.size()) {
        return Clamp(previous, range);
    }
    return Clamp(value, range);
}

int StepNumber(std::wstring_view text, NumberRange range, int delta) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) {
        ++i;
    }
    std::int64_t value = 0;
    if (!ReadNumber(text, i, value)) {
        value = 0;
    }
    return Clamp(value + delta, range);
}

int DigitsOf(NumberRange range) {
    int digits = 1;
    for (std::int64_t v = std::max(range.max, 0); v >= 10; v /= 10) {
        ++digits;
    }
    return digits;
}

}  // namespace Quorl
