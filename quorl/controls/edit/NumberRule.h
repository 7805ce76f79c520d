#pragma once

#include <string_view>

namespace Quorl {

// The value rules of the number fields, apart from any control.
struct NumberRange {
    int min = 0;
    int max = 20;
};

// The value a field ends with when its editor closes: a number (digits, optionally signed)
// clamped to the range; an empty text or one with anything else keeps the previous value.
int CommitNumber(std::wstring_view text, NumberRange range, int previous);
// One step from the text's value: its leading number (0 when there is none, as the platform's
// wide-string conversion reads it) plus delta, clamped to the range.
int StepNumber(std::wstring_view text, NumberRange range, int delta);
// How many digits the range's largest value has (at least 1).
int DigitsOf(NumberRange range);

}  // namespace Quorl
