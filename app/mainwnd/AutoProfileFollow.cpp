/*
 * Ties the model's rules to the desktop's front application: Load reads the rules and keeps their
 * path for later writes, Follow starts the window source, and each front change or mouse return
 * asks the AutoProfileSwitch decider for a profile to switch to through the window's callback.
 */
#include "app/mainwnd/AutoProfileFollow.h"

std::string AutoProfileFollow::Load(std::wstring_view model) {
    path_ = AutoProfileRulesPath(model);
    AutoProfileRulesRead read = ReadAutoProfileRules(path_);
    rules_ = std::move(read.rules);
    return read.setAside;
}

bool AutoProfileFollow::Follow(std::unique_ptr<FrontWindowSource> source) {
    source_ = std::move(source);
    // If the source cannot start it is dropped, so OpenApplications then returns an empty list.
    if (!source_->Start([this](const FrontApplication& app) { FrontChanged(app); })) {
        source_.reset();
        return false;
    }
    // What is in front at the start is where the next change is measured from: nothing
    // switches before the person changes the application in front.
    decide_.FrontChanged(source_->Front(), AutoProfileRules{}, 0, true);
    return true;
}

void AutoProfileFollow::FrontChanged(const FrontApplication& app) {
    if (std::optional<int> due =
            decide_.FrontChanged(app, rules_, window_.activeProfile(), window_.mouseThere())) {
        window_.switchTo(*due);
    }
}

void AutoProfileFollow::MouseBack() {
    if (std::optional<int> owed = decide_.MouseBack(window_.activeProfile())) {
        window_.switchTo(*owed);
    }
}

RuleProblem AutoProfileFollow::Change(const std::function<RuleProblem(AutoProfileRules&)>& change,
                                      bool& written) {
    // Works on a copy, so a refused change or a failed write leaves rules_ untouched; rules_ is
    // replaced only after the file is written.
    AutoProfileRules changed = rules_;
    written = false;
    const RuleProblem problem = change(changed);
    if (problem != RuleProblem::kNone) {
        return problem;
    }
    written = WriteAutoProfileRules(path_, changed);
    if (written) {
        rules_ = std::move(changed);
    }
    return problem;
}

std::vector<FrontApplication> AutoProfileFollow::OpenApplications() {
    return source_ ? source_->OpenApplications() : std::vector<FrontApplication>{};
}
