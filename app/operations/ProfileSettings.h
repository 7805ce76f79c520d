#pragma once

#include <string>
#include <string_view>

#include "app/operations/PageResult.h"
#include "app/store/Records.h"

class DeviceDataDB;

// The five profiles (kProfileCount) of a model's store and the current one.

// Creates the five default profiles ("<word> 1" ... "<word> 5", word = language text 61)
// when the store has none, makes sure one is active (profile 1 otherwise) and returns the
// active profile, 0 when the store fails.
int EnsureProfiles(DeviceDataDB& db, std::wstring_view profileWord);

// The profiles with their names in the current language, in store order.
int ReadProfiles(DeviceDataDB& db, ProfileList& profiles);

// Makes an existing profile current, with its lighting modes created when it has none yet;
// task 5 for it (the worker writes the whole profile to the mouse, refreshes the pages and
// sends the profile's active effect). Every road to a switch takes this one.
PageResult SwitchProfile(DeviceDataDB& db, int profile);

// Gives an existing profile a new name. Control characters are dropped; a name that is then
// empty, longer than kMaxNameLength or another profile's (compared exactly) is refused. Nothing is
// sent: the name lives only in the store.
PageResult RenameProfile(DeviceDataDB& db, int profile, std::wstring_view name);

// The store's part of a factory reset: the model's store in dataFolder emptied and its five
// profiles with their defaults made again at once, profile 1 active, so that what is shown
// meanwhile is the factory state; task 16 for the worker, which resets the mouse. A store that
// cannot be reopened or filled again is a store failure.
PageResult ResetToFactory(DeviceDataDB& db, std::wstring_view dataFolder, std::wstring_view model,
                          std::wstring_view profileWord);
