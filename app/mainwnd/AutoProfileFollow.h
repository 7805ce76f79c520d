#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/platform/FrontWindow.h"
#include "app/settings/AutoProfileSwitch.h"

// The window's side of the profiles that follow the application in front: the model's rules
// from their file, the desktop's window in front, and the switch through the window's own
// profile switch. UI thread only.
class AutoProfileFollow {
public:
    struct Window {
        std::function<int()> activeProfile;  // the store's
        std::function<bool()> mouseThere;    // a mouse that takes a switch now
        std::function<void(int)> switchTo;   // the road of every profile switch
    };

    explicit AutoProfileFollow(Window window) : window_(std::move(window)) {}

    // Reads the model's rules, the application in front kept. A damaged file is set aside:
    // its new path, empty otherwise.
    std::string Load(std::wstring_view model);
    // Follows the desktop's active window from now on; false when it tells none.
    bool Follow(std::unique_ptr<FrontWindowSource> source);

    // The application in front changed; the source calls this.
    void FrontChanged(const FrontApplication& app);
    // The mouse is back and read into the store.
    void MouseBack();
    // A profile was chosen by hand (the pop-up, the command line, the mouse's button).
    void ChosenByHand() { decide_.ChosenByHand(); }

    const AutoProfileRules& Rules() const { return rules_; }
    // The rule's application that switched the profile last; empty when none did.
    const std::wstring& SwitchedBy() const { return decide_.SwitchedBy(); }
    // Changes the rules and writes them; on a refusal or a failed write nothing changes
    // (false for the write).
    RuleProblem Change(const std::function<RuleProblem(AutoProfileRules&)>& change, bool& written);
    // The applications with windows open now, to offer for a new rule.
    std::vector<FrontApplication> OpenApplications();

private:
    Window window_;
    std::string path_;
    AutoProfileRules rules_;
    AutoProfileSwitch decide_;
    std::unique_ptr<FrontWindowSource> source_;
};
