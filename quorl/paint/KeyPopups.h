#pragma once

#include <functional>

#include "quorl/core/BaseTypes.h"
#include "quorl/platform/Messages.h"

namespace Quorl {

// Pop-ups that take their owner's keys while they are open. The desktop gives a pop-up no
// keyboard focus, so the keys of an open menu arrive at the window that opened it; that
// window's paint manager offers them here before its controls or the focus walk see them.
namespace KeyPopups {

// Answers whether the key was taken; it is called on the owner's UI thread.
using Handler = std::function<bool(UINT key, UINT modifier)>;

// The pop-up window takes the keys of owner while it is shown, until Close; a later one
// over the same owner comes first.
void Open(HWND owner, HWND popup, Handler handler);
void Close(HWND popup);
// Whether a shown pop-up takes owner's keys now.
bool IsOpen(HWND owner);
// Hands the key to the newest pop-up of owner; false when none took it.
bool Offer(HWND owner, UINT key, UINT modifier);

}  // namespace KeyPopups

}  // namespace Quorl
