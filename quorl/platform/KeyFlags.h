#pragma once

#include "quorl/core/BaseTypes.h"

namespace Quorl {

// The modifiers held when a key was pressed ride in the key message's flags (bits the
// message's own layout leaves free), so that a window that reads its queue late sees the
// state of the keyboard at the key, not at the time it got round to it.
inline constexpr LPARAM kKeyFlagShift = LPARAM(1) << 25;
inline constexpr LPARAM kKeyFlagCtrl = LPARAM(1) << 26;
inline constexpr LPARAM kKeyFlagAlt = LPARAM(1) << 27;
// The three bits above are meaningful (a message built by hand carries none).
inline constexpr LPARAM kKeyFlagModifiers = LPARAM(1) << 28;

struct HeldModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

inline LPARAM KeyFlagsOf(HeldModifiers held) {
    return kKeyFlagModifiers | (held.shift ? kKeyFlagShift : 0) | (held.ctrl ? kKeyFlagCtrl : 0) |
           (held.alt ? kKeyFlagAlt : 0);
}

inline bool CarriesModifiers(LPARAM flags) {
    return (flags & kKeyFlagModifiers) != 0;
}

inline HeldModifiers ModifiersOf(LPARAM flags) {
    return {(flags & kKeyFlagShift) != 0, (flags & kKeyFlagCtrl) != 0, (flags & kKeyFlagAlt) != 0};
}

}  // namespace Quorl
