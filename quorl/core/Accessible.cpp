/*
 * Helpers shared by the accessibility back ends: a search of a node tree by key, names for roles,
 * and the text edits that assistive technology can request, with out-of-range positions clamped.
 */
#include "quorl/core/Accessible.h"

#include <algorithm>
#include <iterator>

namespace Quorl {

// Searches depth first, checking a node before its children, and returns the first node whose key
// matches, or null.
const AccessibleNode* FindAccessible(const AccessibleNode& root, AccessibleKey key) {
    if (root.key == key) {
        return &root;
    }
    for (const AccessibleNode& child : root.children) {
        if (const AccessibleNode* found = FindAccessible(child, key)) {
            return found;
        }
    }
    return nullptr;
}

const wchar_t* AccessibleRoleName(AccessibleRole role) {
    // In the order of AccessibleRole.
    static constexpr const wchar_t* kNames[] = {
        L"none",        L"push button", L"toggle button", L"check box",     L"radio button",
        L"switch",      L"combo box",   L"list",          L"list item",     L"slider",
        L"spin button", L"text",        L"label",         L"page tab list", L"page tab",
        L"image",       L"panel",       L"frame",         L"window",        L"dialog",
        L"alert",       L"menu",        L"menu item",     L"progress bar"};
    // Ties the table's length to the last enumerator, so a role added without a name fails to
    // compile.
    static_assert(std::size(kNames) == static_cast<size_t>(AccessibleRole::ProgressBar) + 1);
    return kNames[static_cast<size_t>(role)];
}

std::wstring InsertedText(const std::wstring& text, int position, const std::wstring& inserted) {
    // The position is clamped to the text. Inserting at 99 into "abc" appends; inserting at −5
    // prepends.
    const auto at = static_cast<size_t>(std::clamp(position, 0, static_cast<int>(text.size())));
    return text.substr(0, at) + inserted + text.substr(at);
}

std::wstring DeletedText(const std::wstring& text, int start, int end) {
    const int size = static_cast<int>(text.size());
    // An end below 0 or past the text means the end of the text. Start is then clamped to [0,
    // end]. For example, "hello" with start 3 and end −1 gives "hel", and a start past end removes
    // nothing.
    if (end < 0 || end > size) {
        end = size;
    }
    start = std::clamp(start, 0, end);
    return text.substr(0, static_cast<size_t>(start)) + text.substr(static_cast<size_t>(end));
}

}  // namespace Quorl
