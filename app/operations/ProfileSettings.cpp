/*
 * Keeps the store's five profiles and tracks which one is current. The functions that change or
 * repair the store take its recursive lock, so their reads and writes are not interleaved with
 * another caller's. EnsureProfiles fills an empty store and guarantees an active profile. The
 * other changing functions validate first, then write, and return a PageResult whose tasks the
 * worker queues; ResetToFactory reuses EnsureProfiles to rebuild the defaults right after emptying
 * the store.
 */
#include "app/operations/ProfileSettings.h"

#include "app/operations/ConfigValues.h"
#include "app/operations/LightingSettings.h"
#include "app/operations/NameText.h"
#include "app/store/DeviceDataDB.h"

int EnsureProfiles(DeviceDataDB& db, std::wstring_view profileWord) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (!db.IsOpened()) {
        return 0;
    }
    ProfileList profiles;
    if (db.ListProfiles(profiles) < 1) {
        // After a reset: the five profiles, their rows and the active one in one transaction.
        db.CompleteDefaults(profileWord);
    }
    // The active profile is read back after being set, so a write the store did not keep shows up
    // as a value below 1 rather than as profile 1.
    int active = db.GetActiveProfile();
    if (active < 1) {
        db.SetActiveProfile(1);
        active = db.GetActiveProfile();
    }
    return active;
}

int ReadProfiles(DeviceDataDB& db, ProfileList& profiles) {
    return db.ListProfiles(profiles);
}

PageResult SwitchProfile(DeviceDataDB& db, int profile) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    // The switch sends the profile's effect: a profile nobody showed the lighting of gets its
    // built-in modes first, or the mouse would be sent an effect the store does not hold.
    if (!EnsureLightModes(db, profile)) {
        return PageResult::StoreFailed();
    }
    // Reading the active profile back catches a write that reported success but did not take
    // effect.
    if (!db.SetActiveProfile(profile) || db.GetActiveProfile() != profile) {
        return PageResult::StoreFailed();
    }
    PageTask task = MakeTask(PageTaskCode::kProfileSwitch);
    task.profile = profile;
    return PageResult::Done({task}, profile);
}

PageResult RenameProfile(DeviceDataDB& db, int profile, std::wstring_view typed) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    if (auto refused = CheckProfile(db, profile)) {
        return *refused;
    }
    // Control characters are removed before the checks, so a name made only of them is judged as
    // empty, and the clash test compares the cleaned text.
    const std::wstring name = WithoutControlCharacters(typed);
    if (auto problem = NameProblem(name, L"a profile name")) {
        return PageResult::Refused(*problem);
    }
    ProfileList profiles;
    db.ListProfiles(profiles);
    for (const auto& other : profiles) {
        // The profile's own row is skipped, so keeping its current name is not a clash.
        if (other->profile != profile && other->name == name) {
            return PageResult::Refused(L"profile " + std::to_wstring(other->profile) +
                                       L" already has that name");
        }
    }
    if (!db.RenameProfile(profile, name)) {
        return PageResult::StoreFailed();
    }
    return PageResult::Done({}, profile);
}

PageResult ResetToFactory(DeviceDataDB& db, std::wstring_view dataFolder, std::wstring_view model,
                          std::wstring_view profileWord) {
    std::lock_guard<std::recursive_mutex> hold(db.Lock());
    db.ResetDeviceDatabase(dataFolder, model);
    if (!db.IsOpened()) {
        return PageResult::StoreFailed(L"the store could not be reset");
    }
    // Once the store has been emptied, the defaults make profile 1 active. Any other answer,
    // including 0 from a store that did not open, means the rebuild failed.
    if (EnsureProfiles(db, profileWord) != 1) {
        return PageResult::StoreFailed(L"the store's defaults could not be made again");
    }
    return PageResult::Done({MakeTask(kTaskFactoryReset)}, 1);
}
