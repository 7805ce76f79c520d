#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/Records.h"
#include "app/store/SQLiteDB.h"

// The per-model configuration store: one SQLite file per mouse model, holding the profiles,
// their configuration rows, button assignments, lighting modes and the shared macros.
// Every operation holds the store lock for its whole duration, so the UI thread and the device
// worker never interleave; failures are silent and give false, 0 or an empty result.
class DeviceDataDB : public SQLiteDB {
public:
    // Why the store is not open, for a window that names the cause in its own language.
    enum class Problem {
        kNone,
        kCannotOpen,
        kReadOnly,
        kNotDatabase,
        kDamaged,
        kForeignTables,
        kBusy,
        kDiskFull,
        kIncomplete
    };
    // What KeepAtPath found: the open file still at the path, the store opened again from the
    // path (the file had gone, or the store was not open), or no store at all.
    enum class AtPath { kSame, kReopened, kLost };

    DeviceDataDB() = default;
    ~DeviceDataDB() override;

    // The process-wide store, created on first use.
    static DeviceDataDB& Instance();

    // Lifecycle. The file is dataFolder + "db/" + deviceName + "_data.db". Opening gives a
    // missing file the schema and the defaults in one transaction, and completes what an
    // existing one lacks of them (missing tables, profiles 1 to 5, default rows, an active
    // profile) without touching rows that exist. A file that is no database, holds tables not
    // ours, or cannot be written, is refused and left as it is.
    bool OpenDeviceDatabase(std::wstring_view dataFolder, std::wstring_view deviceName);
    void ResetDeviceDatabase(std::wstring_view dataFolder, std::wstring_view deviceName);
    void CloseDeviceDatabase();
    void ClearAllTables();
    bool IsOpened() const;
    std::string Path() const;
    // Why the last open failed, as a phrase that follows the path; empty after a good one.
    std::string OpenProblem() const;
    Problem OpenProblemKind() const;
    // Before a change is reported done: whether the open connection is still the file at
    // Path(). A file that has gone (its folder removed or replaced), or a store that is not open,
    // is opened again as at start, folder and file created when missing.
    AtPath KeepAtPath();

    // The schema, profiles 1 to 5 named "<word> <n>", their missing default rows and an
    // active profile, in one transaction.
    bool CompleteDefaults(std::wstring_view profileWord);

    // Configuration rows. An update, here and below, that changes no row is a failure.
    bool GetConfigValue(int profile, std::wstring_view key, std::wstring& value);
    bool SetConfigValue(int profile, std::wstring_view key, std::wstring_view value);

    // Profiles. Names are shown in the current interface language.
    int AddProfile(const ProfileInfo& profile);
    bool RenameProfile(int profile, std::wstring_view name);
    bool GetProfileName(int profile, std::wstring& name);
    int ListProfiles(ProfileList& profiles);
    bool SetActiveProfile(int profile);
    int GetActiveProfile();

    // Button assignments (layer 0 only).
    int SaveButtonAssignment(const ButtonAssignment& assignment);
    bool GetButtonAssignment(int profile, int keyCode, ButtonAssignment& assignment);
    bool SetButtonDescription(int profile, int keyCode, std::wstring_view text);
    int ListButtonAssignments(int profile, ButtonAssignmentList& assignments);
    bool DeleteProfileButtons(int profile);

    // Lighting modes.
    int CountLightModes(int profile);
    int AddLightMode(const LightModeSettings& light);
    bool UpdateLightMode(int profile, int mode, const LightModeSettings& light);
    bool SetLightBrightness(int profile, int mode, int value);
    bool SetLightSpeed(int profile, int mode, int value);
    bool SetLightColor(int profile, int mode, int value);
    bool SetActiveLightMode(int profile, int mode);
    int GetActiveLightMode(int profile);
    bool GetLightMode(int profile, int mode, LightModeSettings& light);
    int ListLightModes(int profile, LightModeList& lights);

    // Macros and their events.
    int AddMacro(std::wstring_view name);
    int AddMacroWithSettings(const MacroInfo& macro);
    bool MacroNameExists(std::wstring_view name, int excludedId);
    bool RenameMacro(int macroId, std::wstring_view name);
    bool DeleteMacro(int macroId);
    bool GetMacro(int macroId, MacroInfo& macro);
    bool UpdateMacro(const MacroInfo& macro);
    int ListMacros(MacroList& macros);
    int AddMacroEvent(const MacroEvent& event);
    // All events or none.
    bool AddMacroEvents(const std::vector<MacroEvent>& events);
    int ListMacroEvents(int macroId, MacroEventList& events);
    bool DeleteMacroEvents(int macroId);

    // The store lock, for callers that need several operations to stay together.
    std::recursive_mutex& Lock() const { return lock_; }

private:
    bool OpenAndComplete(std::wstring_view profileWord);
    bool OpenAndCompleteAtPath();
    bool IsFileAtPath() const;
    bool HoldsOnlyOurTables();
    bool IsComplete();
    bool InsertDefaultConfig(int profile);
    bool Updated(int stepResult, std::string_view what);  // what: named in the trace
    int InsertMacro(std::string_view name, int playType, int playTimes, int delayType,
                    int delayTime);
    int InsertedId(int stepResult);

    mutable std::recursive_mutex lock_;
    std::string path_;
    Problem openProblem_ = Problem::kNone;
    bool opened_ = false;
    // The file the connection opened, so that one removed or replaced under it is noticed.
    uint64_t fileDevice_ = 0, fileInode_ = 0;
};

// The profile word of a default name ("Profile 3") in the given interface language.
std::wstring LocaliseProfileName(std::wstring_view stored, int languageId);
