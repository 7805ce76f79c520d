#include "app/settings/AutoProfileSwitch.h"

std::optional<int> AutoProfileSwitch::FrontChanged(const FrontApplication& app,
                                                   const AutoProfileRules& rules, int active,
                                                   bool mouseThere) {
    // Another window of the same application is no change of application, nor is a moment
    // without an active window (window managers pass through one between two windows).
    if (app == front_ || app.kind == FrontApplication::Kind::kNone) {
        return std::nullopt;
    }
    front_ = app;
    if (!rules.on || app.kind != FrontApplication::Kind::kOther) {
        return std::nullopt;
    }
    const AutoProfileRule* rule = FindRule(rules, app);
    const int due = rule != nullptr ? rule->profile : rules.otherProfile;
    if (due == AutoProfileRules::kKeep) {
        return std::nullopt;
    }
    switchedBy_ = rule != nullptr ? rule->application : std::wstring();
    // Stored now; the mouse's own profile replaces the store's when it is read on its return.
    owed_ = mouseThere ? std::nullopt : std::optional<int>(due);
    if (due == active) {
        return std::nullopt;
    }
    return due;
}

std::optional<int> AutoProfileSwitch::MouseBack(int active) {
    const std::optional<int> owed = owed_;
    owed_.reset();
    if (!owed || *owed == active) {
        return std::nullopt;
    }
    return owed;
}

void AutoProfileSwitch::ChosenByHand() {
    owed_.reset();
    switchedBy_.clear();
}
