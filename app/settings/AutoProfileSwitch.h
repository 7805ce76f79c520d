#pragma once

#include <optional>
#include <string>

#include "app/settings/AutoProfileRules.h"

// Which profile is due when the application in front changes. It decides only on a change of
// that application (a moment without an active window is none), so a profile chosen by hand
// meanwhile (the pop-up, the command line, the mouse's own button) holds until the next change;
// this program's own window in front changes nothing, so that another profile can be edited there.
// A switch decided while the mouse was away is owed to it when it comes back. Not thread-safe: the
// UI thread's.
class AutoProfileSwitch {
public:
    // The application in front is now app; active is the store's active profile. The profile to
    // switch to, nothing when none is due or it is already active.
    std::optional<int> FrontChanged(const FrontApplication& app, const AutoProfileRules& rules,
                                    int active, bool mouseThere);
    // The mouse is back and its profile read into the store (active): the switch owed to it.
    std::optional<int> MouseBack(int active);
    // A profile chosen by hand: nothing owed is switched to any more.
    void ChosenByHand();

    // The rule's application that switched to the profile last, empty when it was "any other
    // application" or nothing switched since the last choice by hand.
    const std::wstring& SwitchedBy() const { return switchedBy_; }

private:
    FrontApplication front_;
    std::optional<int> owed_;
    std::wstring switchedBy_;
};
