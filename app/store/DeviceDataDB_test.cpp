/*
 * Exercises DeviceDataDB against real SQLite files in a temporary folder. It covers schema
 * creation, refusal of foreign, read-only, corrupt or truncated files, the five default profiles
 * with their 26 config rows, config and profile-name reads and writes, name localisation, table
 * reset, and behaviour under crashes and a competing writer. StoreTest gives each test a fresh
 * folder with a db subfolder, where device X is stored as db/X_data.db, and puts the current
 * language back around every test. Helpers read a file's schema from sqlite_master or check the
 * five-profile rule. The crash tests either replay an older step-by-step creation cut at chosen
 * points or kill a forked first start at random moments, then reopen the file.
 */
#include "app/store/DeviceDataDB.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include "app/lang/LanguageId.h"
#include "app/operations/ProfileSettings.h"
#include "quorl/core/Utf8.h"
#include "tests/support/TempFolder.h"

namespace {

// The schema as SQLite keeps it in sqlite_master (it drops "IF NOT EXISTS").
const char* const kExpectedSchema[] = {
    "CREATE TABLE t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, "
    "key TEXT, value TEXT)",
    "CREATE TABLE t_profile_data(profile INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, "
    "status INTEGER, app TEXT, type INTEGER)",
    "CREATE INDEX profileindex ON t_profile_data(profile)",
    "CREATE TABLE t_key_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, "
    "fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, "
    "macro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, "
    "macro_desc TEXT)",
    "CREATE INDEX keyindex ON t_key_macro_data(key_id)",
    "CREATE TABLE t_key_otherdata(macro_value INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_desc TEXT, param TEXT, type INTEGER)",
    "CREATE INDEX otheridindex ON t_key_otherdata(macro_value)",
    "CREATE TABLE t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, "
    "play_type INTEGER, play_times INTEGER, delay_type INTEGER, delay_time INTEGER)",
    "CREATE INDEX macroidindex ON t_macro_data(macro_id)",
    "CREATE TABLE t_macrorecord(record_id INTEGER PRIMARY KEY AUTOINCREMENT, macro_id INTEGER, "
    "type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, delay_time INTEGER)",
    "CREATE INDEX macrorecordindex ON t_macrorecord(record_id)",
    "CREATE TABLE t_light_data(light_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, "
    "name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, direction INTEGER, "
    "colorful INTEGER, colorindex INTEGER, color_value INTEGER, config_func INTEGER, "
    "reserved INTEGER, status INTEGER)",
    "CREATE INDEX lightindex ON t_light_data(light_id)",
    "CREATE TABLE t_key_light_data(keylight_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER)",
    "CREATE INDEX keylightindex ON t_key_light_data(keylight_id)",
};

// The rows every new profile receives, in this order.
const std::pair<const wchar_t*, const wchar_t*> kDefaults[] = {
    {L"version", L"1.0.1"},
    {L"lightmode", L"3"},
    {L"sleep_light", L"3"},
    {L"wakeup_mode", L"4"},
    {L"report_rate", L"3"},
    {L"button_respondtime", L"8"},
    {L"sensor_flag", L"53"},
    {L"liftoff_height", L"1"},
    {L"scroll_flag", L"1"},
    {L"e-sports_flag", L"1"},
    {L"leftbtn_lock", L"1"},
    {L"dpi_flag", L"4"},
    {L"dpi_index", L"1"},
    {L"dpi_count", L"4"},
    {L"dpi_group0_value", L"1000"},
    {L"dpi_group1_value", L"1600"},
    {L"dpi_group2_value", L"3200"},
    {L"dpi_group3_value", L"5000"},
    {L"dpi_group4_value", L"12000"},
    {L"dpi_group5_value", L"16000"},
    {L"dpi_group0_rgb", L"255"},
    {L"dpi_group1_rgb", L"65280"},
    {L"dpi_group2_rgb", L"16711680"},
    {L"dpi_group3_rgb", L"8388736"},
    {L"dpi_group4_rgb", L"16777215"},
    {L"dpi_group5_rgb", L"16711935"},
};

// Returns the sql text of every object in sqlite_master in creation (rowid) order, leaving out the
// sqlite_sequence table that AUTOINCREMENT adds by itself; a file that cannot be opened gives an
// empty list. It opens read-only so that inspecting a file can never change it.
std::vector<std::string> SchemaOf(const std::string& path) {
    SQLiteDB db;
    std::vector<std::string> statements;
    if (!db.Open(path.c_str(), SQLITE_OPEN_READONLY)) {
        return statements;
    }
    SQLiteStatement query;
    db.Prepare(query,
               "SELECT sql FROM sqlite_master WHERE name != 'sqlite_sequence' ORDER BY rowid");
    while (query.Step() == SQLITE_ROW) {
        statements.push_back(query.ColumnText(0));
    }
    return statements;
}

// What every opened store holds: profiles 1 to 5, each with exactly the 26 default keys,
// and one of them active.
void ExpectFiveFullProfiles(DeviceDataDB& db, const std::string& context) {
    ProfileList profiles;
    // An ASSERT here ends only this helper, not the calling test, so callers that must stop check
    // HasFailure afterwards.
    ASSERT_EQ(db.ListProfiles(profiles), 5) << context;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(profiles[i]->profile, i + 1) << context;
    }
    const int active = db.GetActiveProfile();
    EXPECT_TRUE(active >= 1 && active <= 5) << context << ": active " << active;
    for (int profile = 1; profile <= 5; ++profile) {
        SQLiteStatement keys;
        // Sorting by key on both sides makes this a comparison of key sets: it catches a missing
        // or doubled row but not the insertion order, which the default-profile test checks
        // separately.
        ASSERT_EQ(db.Prepare(keys, ("SELECT key FROM t_configdata WHERE profile = " +
                                    std::to_string(profile) + " ORDER BY key")
                                       .c_str()),
                  SQLITE_OK);
        std::vector<std::wstring> stored, expected;
        while (keys.Step() == SQLITE_ROW) {
            stored.push_back(Quorl::Utf8ToWide(keys.ColumnText(0)));
        }
        for (const auto& row : kDefaults) {
            expected.push_back(row.first);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(stored, expected) << context << ", profile " << profile;
    }
}

// Takes its argument by value so a temporary can be passed; used where a repaired file may hold
// the same objects created in a different order.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FilePath below mirrors where OpenDeviceDatabase puts the file for this data folder,
        // which the first test confirms through Path().
        dataFolder_ = Quorl::Utf8ToWide(folder_.Path() + "/");
        std::filesystem::create_directory(folder_ / "db");
        // The current language is state outside the fixture that profile-name reads depend on, and
        // one test changes it, so it is set here and restored in TearDown.
        SetCurrentLanguageId(1033);
    }
    void TearDown() override { SetCurrentLanguageId(1033); }

    bool Open(const wchar_t* device = L"M7") { return db_.OpenDeviceDatabase(dataFolder_, device); }
    std::string FilePath(const std::string& device = "M7") {
        return folder_ / ("db/" + device + "_data.db");
    }
    // After ClearAllTables, as the profile page does.
    void AddFiveProfiles() {
        for (int i = 1; i <= 5; ++i) {
            ProfileInfo profile;
            profile.name = L"Profile " + std::to_wstring(i);
            // Asserting that the returned id equals i shows the ids start again at 1 after
            // ClearAllTables; any id left over from before the clear would fail here.
            ASSERT_EQ(db_.AddProfile(profile), i);
        }
        // Without this step no profile has status 1 and GetActiveProfile stays 0, as right after
        // the clear.
        ASSERT_TRUE(db_.SetActiveProfile(1));
    }

    TempFolder folder_;
    std::wstring dataFolder_;
    DeviceDataDB db_;
};

TEST_F(StoreTest, NewFileGetsTheWholeSchemaAndAnExistingOneIsLeftAsItIs) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(db_.IsOpened());
    EXPECT_EQ(db_.Path(), FilePath());
    const std::vector<std::string> expected(std::begin(kExpectedSchema), std::end(kExpectedSchema));
    EXPECT_EQ(SchemaOf(FilePath()), expected);
    db_.CloseDeviceDatabase();
    EXPECT_FALSE(db_.IsOpened());

    // Opening it again changes nothing that is there.
    const std::string before = ReadFileText(FilePath());
    ASSERT_TRUE(Open());
    db_.CloseDeviceDatabase();
    // Byte-for-byte equality shows the second open wrote nothing at all to a file that already had
    // the schema.
    EXPECT_EQ(ReadFileText(FilePath()), before);
}

int PragmaInt(SQLiteDB& db, const char* sql) {
    SQLiteStatement query;
    return db.Prepare(query, sql) == SQLITE_OK && query.Step() == SQLITE_ROW ? query.ColumnInt(0)
                                                                             : -1;
}

TEST_F(StoreTest, FilesAreOpenedInWalModeAndStayPlainSQLite) {
    ASSERT_TRUE(Open());
    {
        SQLiteStatement mode;
        ASSERT_EQ(db_.Prepare(mode, "PRAGMA journal_mode"), SQLITE_OK);
        ASSERT_EQ(mode.Step(), SQLITE_ROW);
        EXPECT_STREQ(mode.ColumnText(0), "wal");
    }
    EXPECT_EQ(PragmaInt(db_, "PRAGMA synchronous"), 1) << "NORMAL";
    // A busy timeout of at least a second is what lets a short write by another process be waited
    // for, as the last test checks.
    EXPECT_GE(PragmaInt(db_, "PRAGMA busy_timeout"), 1000);
    EXPECT_TRUE(db_.SetConfigValue(1, L"dpi_index", L"2"));
    db_.CloseDeviceDatabase();
    // Closed, the log is folded back: one file that any SQLite reads without a key.
    EXPECT_FALSE(std::filesystem::exists(FilePath() + "-wal"));
    // The first 16 bytes must be the standard SQLite header string including its NUL, so ordinary
    // SQLite tools can open the file.
    EXPECT_EQ(ReadFileText(FilePath()).substr(0, 16), std::string("SQLite format 3\0", 16));
    // A separate read-only connection seeing the value written before close proves the write
    // reached the main file.
    SQLiteDB plain;
    ASSERT_TRUE(plain.Open(FilePath().c_str(), SQLITE_OPEN_READONLY));
    SQLiteStatement query;
    ASSERT_EQ(plain.Prepare(query,
                            "SELECT value FROM t_configdata WHERE profile = 1 AND "
                            "key = 'dpi_index'"),
              SQLITE_OK);
    ASSERT_EQ(query.Step(), SQLITE_ROW);
    EXPECT_STREQ(query.ColumnText(0), "2");
}

TEST_F(StoreTest, DatabasesThatAreNotOursAreRefusedAndLeftAsTheyAre) {
    std::string ours;
    // Joins every expected statement with ';' so the third case is a complete schema plus one
    // extra table.
    for (const char* statement : kExpectedSchema) {
        ours += std::string(statement) + ";";
    }
    const std::pair<const char*, std::string> cases[] = {
        {"our table without our columns", "CREATE TABLE t_configdata(x)"},
        {"someone else's table", "CREATE TABLE notes(id INTEGER, text TEXT)"},
        {"ours and one more", ours + "CREATE TABLE notes(id INTEGER)"},
    };
    for (const auto& [name, sql] : cases) {
        // Each case name becomes its own device name, spaces and apostrophe included, so every
        // case has its own file.
        const std::string path = FilePath(name);
        {
            SQLiteDB raw;
            ASSERT_TRUE(raw.Open(path.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
            ASSERT_EQ(raw.Execute(sql.c_str()), SQLITE_OK) << name;
        }
        const std::string before = ReadFileText(path);
        DeviceDataDB db;
        EXPECT_FALSE(db.OpenDeviceDatabase(dataFolder_, Quorl::Utf8ToWide(name))) << name;
        EXPECT_FALSE(db.IsOpened());
        // Writes to a store whose open failed must fail too, not reach the file.
        EXPECT_FALSE(db.SetConfigValue(1, L"dpi_index", L"2"));
        EXPECT_EQ(ReadFileText(path), before) << name;
        // No -wal file shows the refused open did not leave a write-ahead log next to a file it
        // rejected.
        EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << name;
    }
}

TEST_F(StoreTest, AReadOnlyFileIsRefusedAndLeftAsItIs) {
    // Root ignores file permission bits, so the read-only case cannot be produced.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only files";
    }
    ASSERT_TRUE(Open());
    db_.CloseDeviceDatabase();
    // Removes every write permission from the closed file so the next open has to refuse it.
    chmod(FilePath().c_str(), 0444);
    const std::string before = ReadFileText(FilePath());
    EXPECT_FALSE(Open());
    EXPECT_FALSE(db_.SetConfigValue(1, L"dpi_index", L"2"));
    EXPECT_EQ(ReadFileText(FilePath()), before);
}

// An empty model name still yields a file, named from the empty name plus the _data.db suffix.
TEST_F(StoreTest, NoModelNameGivesUnderscoreFile) {
    ASSERT_TRUE(db_.OpenDeviceDatabase(dataFolder_, L""));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "db/_data.db"));
}

TEST_F(StoreTest, DefaultProfilesHaveIdsOneToFiveAndTheirRows) {
    ASSERT_TRUE(Open());
    ExpectFiveFullProfiles(db_, "a new file");
    EXPECT_EQ(db_.GetActiveProfile(), 1);
    // Clearing restarts the ids: a second set of profiles again gets 1 to 5.
    db_.ClearAllTables();
    // After clearing, no profile exists, so the active profile reads as 0.
    EXPECT_EQ(db_.GetActiveProfile(), 0);
    AddFiveProfiles();
    EXPECT_EQ(db_.GetActiveProfile(), 1);

    ProfileList profiles;
    ASSERT_EQ(db_.ListProfiles(profiles), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(profiles[i]->profile, i + 1);
        // Only profile 1 has status 1, because AddFiveProfiles made it active and the others were
        // added with status 0.
        EXPECT_EQ(profiles[i]->status, i == 0 ? 1 : 0);
    }

    for (int profile = 1; profile <= 5; ++profile) {
        for (const auto& [key, value] : kDefaults) {
            std::wstring stored;
            EXPECT_TRUE(db_.GetConfigValue(profile, key, stored)) << profile;
            EXPECT_EQ(stored, value) << Quorl::WideToUtf8(key);
        }
    }
    // Exactly these 26 rows, inserted in this order.
    SQLiteStatement query;
    // Ordering by config_id, an AUTOINCREMENT key, gives the rows in the order they were inserted.
    ASSERT_EQ(
        db_.Prepare(query, "SELECT key FROM t_configdata WHERE profile = 3 ORDER BY config_id"),
        SQLITE_OK);
    size_t row = 0;
    while (query.Step() == SQLITE_ROW) {
        // Guards the kDefaults index below so an extra row fails instead of reading past the
        // array.
        ASSERT_LT(row, std::size(kDefaults));
        EXPECT_EQ(Quorl::Utf8ToWide(query.ColumnText(0)), kDefaults[row++].first);
    }
    // 26 is the size of kDefaults, so this fails on missing rows as well as on extra ones.
    EXPECT_EQ(row, 26u);
}

TEST_F(StoreTest, ConfigValuesOnlyUpdateExistingRows) {
    ASSERT_TRUE(Open());
    EXPECT_TRUE(db_.SetConfigValue(2, L"dpi_group2_value", L"3350"));
    std::wstring value = L"stale";
    ASSERT_TRUE(db_.GetConfigValue(2, L"dpi_group2_value", value));
    EXPECT_EQ(value, L"3350");
    ASSERT_TRUE(db_.GetConfigValue(1, L"dpi_group2_value", value));
    EXPECT_EQ(value, L"3200") << "other profiles keep theirs";

    // An update that matches no row counts as a failure, not as a quiet success.
    EXPECT_FALSE(db_.SetConfigValue(2, L"no_such_key", L"9")) << "an update of nothing fails";
    EXPECT_FALSE(db_.SetConfigValue(9, L"dpi_index", L"1")) << "so does one of no profile";
    value = L"stale";
    EXPECT_FALSE(db_.GetConfigValue(2, L"no_such_key", value));
    // A failed read also clears the output, so the stale value cannot be mistaken for a stored
    // one.
    EXPECT_TRUE(value.empty());
}

TEST_F(StoreTest, ProfileNamesAreStoredAsGivenAndShownInTheCurrentLanguage) {
    ASSERT_TRUE(Open());
    db_.ClearAllTables();
    // The fixture's open already made profiles; clearing first makes CompleteDefaults build all
    // five itself.
    ASSERT_TRUE(db_.CompleteDefaults(L"Profile")) << "names the five profiles with the word";
    const std::wstring russian = L"\u041F\u0440\u043E\u0444\u0438\u043B\u044C";
    ASSERT_TRUE(db_.RenameProfile(4, russian + L" 4"));
    ASSERT_TRUE(db_.RenameProfile(5, L"Work \u2013 CAD"));

    std::wstring name;
    ASSERT_TRUE(db_.GetProfileName(4, name));
    // The expectation fixes the exact shown text, including the double space that the translation
    // gives here, although the stored name has one space.
    EXPECT_EQ(name, L"Profile  4");
    // After the switch the stored word counts as the current language's own, so it is shown
    // unchanged while profile 1's English word is now translated.
    SetCurrentLanguageId(1049);
    ASSERT_TRUE(db_.GetProfileName(4, name));
    EXPECT_EQ(name, russian + L" 4") << "its own word is shown as stored";
    ProfileList profiles;
    ASSERT_EQ(db_.ListProfiles(profiles), 5);
    EXPECT_EQ(profiles[0]->name, russian + L"  1");
    EXPECT_EQ(profiles[4]->name, L"Work \u2013 CAD");
    // A profile that does not exist gives false and an empty name.
    EXPECT_FALSE(db_.GetProfileName(9, name));
    EXPECT_TRUE(name.empty());

    // The stored text never changes, and is UTF-8 in the file.
    SQLiteStatement query;
    ASSERT_EQ(db_.Prepare(query, "SELECT name FROM t_profile_data WHERE profile = 4"), SQLITE_OK);
    ASSERT_EQ(query.Step(), SQLITE_ROW);
    // Localisation affects only what is read back; the raw column still holds the UTF-8 form of
    // the exact text given to RenameProfile.
    EXPECT_STREQ(query.ColumnText(0), Quorl::WideToUtf8(russian + L" 4").c_str());
}

TEST(ProfileNames, EachLanguageTranslatesTheOthersWords) {
    struct Case {
        int language;
        std::wstring stored;
        std::wstring shown;
    };
    const std::wstring ru = L"\u041F\u0440\u043E\u0444\u0438\u043B\u044C";
    const std::wstring zh = L"\u914D\u7F6E", zhTw = L"\u914D\u5BD8", ja = L"\u30DC\u30BF\u30F3";
    const std::wstring ko = L"\uD504\uB85C\uD544";
    // Each case gives the language id passed to LocaliseProfileName, the stored name and the
    // expected shown name; together they cover translation between languages, a language's own
    // word left alone, case sensitivity, an empty name, whole-word matching ("Profiles 3" is kept)
    // and a language without its own word.
    const Case cases[] = {
        {2052, L"Profile 3", zh + L"  3"},
        {1033, L"Profile 3", L"Profile 3"},
        {1041, ru + L" 2", ru + L" 2"},
        {1041, L"Profile 2", ja + L"  2"},
        {1033, ja + L" 1", L"Profile  1"},
        {1028, zh + L" 5", zhTw + L"  5"},
        {1049, zhTw + L"1", ru + L" 1"},
        {1042, L"Profile 2", ko + L"  2"},
        {1042, ru + L" 4", ko + L"  4"},
        {1033, L"profile 3", L"profile 3"},  // case matters
        {1033, L"", L""},
        // The other shipped languages know every language's word, as a whole word.
        {1031, L"Profile 3", L"Profil 3"},
        {1031, ru + L" 2", L"Profil 2"},
        {1040, L"Profil 1", L"Profilo 1"},
        {1040, L"Profilo 1", L"Profilo 1"},
        {1036, L"Profil 4", L"Profil 4"},  // French and German share it
        {1043, L"Perfil 5", L"Profiel 5"},
        {1058, zh + L" 1", L"\u041F\u0440\u043E\u0444\u0456\u043B\u044C 1"},
        {1031, L"Profiles 3", L"Profiles 3"},
        {1030, L"Profile 3", L"Profile 3"},  // a language not shipped shows names as stored
    };
    for (const Case& c : cases) {
        // Streaming the language id makes a failure name the case that broke.
        EXPECT_EQ(LocaliseProfileName(c.stored, c.language), c.shown) << c.language;
    }
}

TEST_F(StoreTest, BadFilesGiveFailureValuesAndAreNotTouched) {
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {
        {"text", "this is not a database, just some words on a line\n"},
        {"binary", std::string(4096, '\x7f')},
        {"header only", std::string("SQLite format 3\0", 16) + std::string(84, '\0')},
    };
    for (const Case& c : cases) {
        const std::string path = FilePath(c.name);
        WriteFileText(path, c.contents);
        const std::wstring device = Quorl::Utf8ToWide(c.name);
        DeviceDataDB db;
        EXPECT_FALSE(db.OpenDeviceDatabase(dataFolder_, device)) << c.name;
        EXPECT_FALSE(db.IsOpened());
        std::wstring value;
        EXPECT_FALSE(db.GetConfigValue(1, L"dpi_index", value));
        EXPECT_FALSE(db.SetConfigValue(1, L"dpi_index", L"2"));
        // Every call on a store that failed to open must return its failure value: 0 for ids and
        // counts, false for reads and writes.
        EXPECT_EQ(db.AddProfile(ProfileInfo{}), 0);
        EXPECT_EQ(db.GetActiveProfile(), 0);
        ProfileList profiles;
        EXPECT_EQ(db.ListProfiles(profiles), 0);
        EXPECT_EQ(db.AddMacro(L"m"), 0);
        // Even a clear on the refused store must not write, which the byte comparison below
        // checks.
        db.ClearAllTables();
        EXPECT_EQ(ReadFileText(path), c.contents) << c.name;
    }
}

TEST_F(StoreTest, TruncatedDatabaseFailsWithoutCrashing) {
    ASSERT_TRUE(Open());
    // Two hundred macros grow the file well past the 2048 bytes it is cut to, so the cut removes
    // stored data.
    for (int i = 0; i < 200; ++i) {
        db_.AddMacro(L"macro " + std::to_wstring(i));
    }
    db_.CloseDeviceDatabase();
    std::filesystem::resize_file(FilePath(), 2048);
    const std::string truncated = ReadFileText(FilePath());

    DeviceDataDB db;
    // The result is ignored on purpose: refusing the cut file and opening it are both accepted, as
    // long as nothing crashes.
    db.OpenDeviceDatabase(dataFolder_, L"M7");
    ProfileList profiles;
    MacroList macros;
    std::wstring value;
    db.ListProfiles(profiles);
    db.ListMacros(macros);
    db.GetConfigValue(1, L"dpi_index", value);
    // Fewer than 200 macros shows the rows past the cut were not invented from somewhere.
    EXPECT_LT(macros.size(), 200u) << "nothing beyond the cut can be read back";
    db.CloseDeviceDatabase();
    // The damaged file must come out byte for byte as it went in.
    EXPECT_EQ(ReadFileText(FilePath()), truncated);
}

TEST_F(StoreTest, EmptyFileLeftByAnInterruptedCreationGetsTheSchema) {
    WriteFileText(FilePath(), "");
    ASSERT_TRUE(Open());
    // A zero-byte file is treated as new and receives every schema statement.
    EXPECT_EQ(SchemaOf(FilePath()).size(), std::size(kExpectedSchema));
}

TEST_F(StoreTest, UnwritableFolderLeavesTheStoreClosed) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    // Takes write permission away from the db folder, so the store file cannot be created there.
    chmod((folder_ / "db").c_str(), 0500);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(db_.IsOpened());
    EXPECT_EQ(db_.AddProfile(ProfileInfo{}), 0);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(StoreTest, MissingFolderLeavesTheStoreClosedAndAReopenWorks) {
    std::filesystem::remove(folder_ / "db");
    EXPECT_FALSE(Open());
    EXPECT_EQ(db_.AddProfile(ProfileInfo{}), 0);
    std::filesystem::create_directory(folder_ / "db");
    // A failed open leaves nothing behind that blocks a later open once the folder exists again.
    EXPECT_TRUE(Open());
    ExpectFiveFullProfiles(db_, "reopened");
}

TEST_F(StoreTest, ResetEmptiesEveryTable) {
    ASSERT_TRUE(Open());
    const int macro = db_.AddMacro(L"Burst");
    // The macro id returned above ties the event to that macro, so the reset must remove both
    // tables' rows.
    db_.AddMacroEvent(MacroEvent{0, macro, 1, 0, 4, 10, L"A"});
    db_.AddLightMode(LightModeSettings{0, 1, L"Wave", 2});
    db_.SaveButtonAssignment(ButtonAssignment{0, 1, 0, 3, 0, L"", 1, 5, 0, 0, L"x"});
    db_.ResetDeviceDatabase(dataFolder_, L"M7");
    ProfileList profiles;
    MacroList macros;
    MacroEventList events;
    LightModeList lights;
    ButtonAssignmentList buttons;
    EXPECT_EQ(db_.ListProfiles(profiles), 0);
    EXPECT_EQ(db_.ListMacros(macros), 0);
    EXPECT_EQ(db_.ListMacroEvents(macro, events), 0);
    EXPECT_EQ(db_.ListLightModes(1, lights), 0);
    EXPECT_EQ(db_.ListButtonAssignments(1, buttons), 0);
    // A first new macro id of 1 shows the AUTOINCREMENT counters were reset along with the rows.
    EXPECT_EQ(db_.AddMacro(L"again"), 1) << "ids restart";
}

// The steps of a first start before creation was one transaction: the schema statements one by
// one, each profile and its rows, then the active profile. Each profile's "dpi_group0_value"
// is written as 1234, so that a row that was there can be told from a completed one.
struct OldCreation {
    std::vector<std::string> steps;
    std::vector<size_t> markers;  // the step of each profile's marked row
};

// Builds 15 schema statements, then for each profile one profile insert followed by its 26 config
// inserts (27 steps), then the activation: 151 steps in all. "dpi_group0_value" is the 15th key,
// so profile 1's marked insert is step 15 + 1 + 14 = 30 and profile p's is 30 + 27 × (p − 1).
OldCreation OldCreationSteps() {
    OldCreation old;
    old.steps.assign(std::begin(kExpectedSchema), std::end(kExpectedSchema));
    for (int profile = 1; profile <= 5; ++profile) {
        const std::string id = std::to_string(profile);
        old.steps.push_back(
            "INSERT INTO t_profile_data(name, status, app, type) VALUES "
            "('Profile " +
            id + "', 0, '', 0)");
        for (const auto& [key, value] : kDefaults) {
            const std::string k = Quorl::WideToUtf8(key);
            if (k == "dpi_group0_value") {
                // The index is taken before the push, so it is the index of the marked insert
                // itself.
                old.markers.push_back(old.steps.size());
            }
            old.steps.push_back(
                "INSERT INTO t_configdata(profile, key, value) VALUES (" + id + ", '" + k + "', '" +
                (k == "dpi_group0_value" ? "1234" : Quorl::WideToUtf8(value)) + "')");
        }
    }
    // Activating profile 1 is the very last step, so every cut before the end leaves no profile
    // active.
    old.steps.push_back("UPDATE t_profile_data SET status = 1 WHERE profile = 1");
    return old;
}

TEST_F(StoreTest, AFileCutAfterAnyStepOfItsCreationOpensWhole) {
    const OldCreation old = OldCreationSteps();
    const size_t schemaSteps = std::size(kExpectedSchema), perProfile = 1 + std::size(kDefaults);
    std::vector<size_t> cuts;
    // Cuts after every schema prefix, from an empty file up to the complete schema.
    for (size_t k = 0; k <= schemaSteps; ++k) {
        cuts.push_back(k);
    }
    for (size_t profile = 0; profile < 5; ++profile) {
        // Relative to a profile's block: 1 keeps only the profile row, 2 adds the first config
        // row, 16 is the first cut that includes the marked row, and 27 completes the block.
        for (size_t within : {1u, 2u, 16u, 27u}) {
            cuts.push_back(schemaSteps + profile * perProfile + within);
        }
    }
    // The final cut is the whole old creation, activation included.
    cuts.push_back(old.steps.size());
    const std::vector<std::string> expectedSchema =
        Sorted({std::begin(kExpectedSchema), std::end(kExpectedSchema)});
    for (size_t cut : cuts) {
        const std::string name = "cut" + std::to_string(cut);
        {
            SQLiteDB raw;
            ASSERT_TRUE(
                raw.Open(FilePath(name).c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
            // What the file held at the cut; written at once, as only the result matters.
            raw.Execute("PRAGMA synchronous = OFF");
            raw.Execute("BEGIN");
            for (size_t step = 0; step < cut; ++step) {
                ASSERT_EQ(raw.Execute(old.steps[step].c_str()), SQLITE_OK) << old.steps[step];
            }
            raw.Execute("COMMIT");
        }
        DeviceDataDB db;
        ASSERT_TRUE(db.OpenDeviceDatabase(dataFolder_, Quorl::Utf8ToWide(name))) << name;
        ExpectFiveFullProfiles(db, name);
        for (int profile = 1; profile <= 5; ++profile) {
            std::wstring value;
            ASSERT_TRUE(db.GetConfigValue(profile, L"dpi_group0_value", value));
            // For example, profile 1 at cut 31: its marker step 30 is below 31, so the stored 1234
            // must survive; at cut 16 the row is missing and is filled with the default 1000.
            EXPECT_EQ(value, old.markers[profile - 1] < cut ? L"1234" : L"1000")
                << name << ": a row that was there is kept, a missing one gets its default";
        }
        db.CloseDeviceDatabase();
        // Compared sorted because a repair may create the missing objects in a different order
        // than a fresh creation does.
        EXPECT_EQ(Sorted(SchemaOf(FilePath(name))), expectedSchema) << name;
    }
}

// What the program does on its first start: open the model's store, then the profile page's
// initialisation.
void FirstStart(const std::wstring& dataFolder) {
    // Runs in the forked child, which may be killed at any point inside this open and profile
    // initialisation.
    DeviceDataDB db;
    if (db.OpenDeviceDatabase(dataFolder, L"M7")) {
        EnsureProfiles(db, L"Profile");
    }
}

// steady_clock never goes backwards, so the measured durations cannot come out negative when the
// wall clock changes.
int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TEST_F(StoreTest, AFirstStartKilledAtAnyMomentLeavesAStoreThatOpensWithFiveFullProfiles) {
    // TALVANE_TEST_SEED replays a run; otherwise each run tries moments of its own.
    const char* given = std::getenv("TALVANE_TEST_SEED");
    // Printing the seed below lets any failing run be replayed exactly.
    const unsigned seed = given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                                           : std::random_device{}();
    std::cout << "seed " << seed << " (replay with TALVANE_TEST_SEED=" << seed << ")" << std::endl;
    std::mt19937 random(seed);
    // Removes the store file together with its WAL, shared-memory and rollback-journal files, so
    // each run starts with nothing on disk.
    auto removeStore = [&] {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            std::filesystem::remove(FilePath() + suffix);
        }
    };
    // The child leaves through _exit, which skips exit handlers and the test framework's teardown
    // inside the forked copy.
    auto startChild = [&] {
        const pid_t pid = fork();
        if (pid == 0) {
            FirstStart(dataFolder_);
            _exit(0);
        }
        return pid;
    };
    // How long a whole first start takes here, so that the kills fall inside it.
    int64_t longest = 0;
    // The longest of three complete first starts is the time window the kills are aimed at.
    for (int i = 0; i < 3; ++i) {
        removeStore();
        const int64_t start = NowUs();
        const pid_t pid = startChild();
        ASSERT_GT(pid, 0);
        waitpid(pid, nullptr, 0);
        longest = std::max(longest, NowUs() - start);
    }
    // Kill moments range up to 1.25 times the measured time; with 40000 us measured they reach
    // 50000 us, so some kills land after the child has finished.
    std::uniform_int_distribution<int64_t> moment(0, longest + longest / 4);
    // Runs go on until enough kills fell inside a first start, so a machine whose speed changes
    // after the measure above only makes more runs.
    constexpr int kKills = 80;
    int killed = 0, runs = 0;
    // Stops once 80 kills have landed inside a first start, or after 1000 runs at most.
    for (int run = 0; killed < kKills && run < 1000; ++run, ++runs) {
        removeStore();
        const pid_t pid = startChild();
        ASSERT_GT(pid, 0);
        usleep(static_cast<useconds_t>(moment(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Only a child that was still running dies by the signal; one that had already exited
        // counts as a run but not as a kill.
        killed += WIFSIGNALED(status) ? 1 : 0;

        DeviceDataDB db;
        ASSERT_TRUE(db.OpenDeviceDatabase(dataFolder_, L"M7"))
            << "seed " << seed << ", run " << run;
        // The next start runs the same profile initialisation before the store is checked, as the
        // program would.
        EnsureProfiles(db, L"Profile");
        ExpectFiveFullProfiles(db, "seed " + std::to_string(seed) + ", run " + std::to_string(run));
        // Stopping at the first failing run keeps its seed and run number in the last messages.
        if (HasFailure()) {
            return;
        }
    }
    std::cout << killed << " of " << runs << " first starts killed before their end, within "
              << longest << " us" << std::endl;
    EXPECT_EQ(killed, kKills) << "the kills must fall inside the first starts";
}

TEST_F(StoreTest, AShortWriteElsewhereIsWaitedForAndALongOneFailsAsBusy) {
    ASSERT_TRUE(Open());
    std::wstring before;
    ASSERT_TRUE(db_.GetConfigValue(1, L"dpi_index", before));
    // The short round writes 3, so the starting value must differ for that write to be visible.
    ASSERT_NE(before, L"3");
    // The other writer holds its transaction for a moment far inside the busy timeout, or until
    // this side has given up.
    for (const bool shortHold : {true, false}) {
        SCOPED_TRACE(shortHold ? "short" : "long");
        // ready tells this side that the child holds its write transaction; closing every write
        // end of release lets a child blocked in read go on.
        int ready[2], release[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(release), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            SQLiteDB other;
            other.Open(FilePath().c_str(), SQLITE_OPEN_READWRITE);
            // BEGIN IMMEDIATE takes the write lock at once, before the update runs.
            other.Execute("BEGIN IMMEDIATE");
            other.Execute(shortHold
                              ? "UPDATE t_configdata SET value = '3' WHERE key = 'dpi_count'"
                              : "UPDATE t_configdata SET value = '2' WHERE key = 'dpi_count'");
            (void)!write(ready[1], "x", 1);
            // The child drops its own copy of the release write end, so this side's close is the
            // last one and the child's read then returns.
            close(release[1]);
            char byte;
            if (shortHold) {
                // 300 ms lies well inside the busy timeout of at least a second asserted earlier,
                // so this side has to wait rather than fail.
                usleep(300 * 1000);
            } else {
                (void)!read(release[0], &byte, 1);
            }
            other.Execute("COMMIT");
            _exit(0);
        }
        // Closing the unused ends here leaves each pipe with a single writer.
        close(ready[1]);
        close(release[0]);
        char byte;
        // Blocks until the child holds the lock, so the write below always meets a locked
        // database.
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        const bool stored = db_.SetConfigValue(1, L"dpi_index", shortHold ? L"3" : L"1");
        // Read straight after the failing call, before any other store call can change the
        // recorded failure.
        const bool busy = SQLiteDB::LastFailureWasBusy();
        close(release[1]);  // the end of the pipe lets the other writer go on
        waitpid(pid, nullptr, 0);
        std::wstring index, count;
        ASSERT_TRUE(db_.GetConfigValue(1, L"dpi_index", index));
        ASSERT_TRUE(db_.GetConfigValue(1, L"dpi_count", count));
        if (shortHold) {
            // Stored after the other writer's commit, which it waited for.
            EXPECT_TRUE(stored);
            EXPECT_EQ(index, L"3");
            // The child's update set dpi_count to 3 in every profile, and this side's write came
            // after that commit.
            EXPECT_EQ(count, L"3");
        } else {
            EXPECT_FALSE(stored);
            EXPECT_TRUE(busy);
            // Still 3 from the short round, because the refused write changed nothing.
            EXPECT_EQ(index, L"3") << "the refused write left the value as it was";
            EXPECT_EQ(count, L"2") << "the other writer's commit went through";
        }
    }
}

}  // namespace
