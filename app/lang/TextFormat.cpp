/*
 * Copies the pattern in one pass, putting the next argument in each "%s" and one percent sign for
 * "%%".
 */
#include "app/lang/TextFormat.h"

std::wstring FormatText(std::wstring_view pattern, const std::vector<std::wstring>& args) {
    std::wstring text;
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A final percent, or one before any other letter, is copied unchanged.
        if (pattern[i] == L'%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == L's') {
                if (next != args.end()) {
                    text += *next++;
                }
                ++i;
                continue;
            }
            if (pattern[i + 1] == L'%') {
                text += L'%';
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}
