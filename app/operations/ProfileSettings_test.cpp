/*
 * Checks profile handling on the fixture's store, which starts with the five default profiles
 * "Profile 1" to "Profile 5" and profile 1 active. Refusals are checked to leave the store's
 * snapshot unchanged. The factory reset is checked to restore the snapshot taken before any change
 * was made.
 */
#include "app/operations/ProfileSettings.h"

#include "app/operations/NameText.h"
#include "app/operations/OperationsStore_test.h"

namespace {

using ProfileSettingsTest = PagesStoreTest;

TEST_F(ProfileSettingsTest, AnEmptyStoreGetsFiveProfilesAndAnActiveOne) {
    ProfileList profiles;
    ASSERT_EQ(ReadProfiles(db_, profiles), 5);
    EXPECT_EQ(profiles[4]->name, L"Profile 5");
    EXPECT_EQ(profiles[0]->status, 1);

    // No active profile: profile 1 becomes active again; existing profiles are kept.
    ASSERT_EQ(db_.Execute("UPDATE t_profile_data SET status = 0"), 0);
    // Because profiles already exist, a different profile word renames nothing; only the missing
    // active profile is restored.
    EXPECT_EQ(EnsureProfiles(db_, L"Other"), 1);
    ASSERT_EQ(ReadProfiles(db_, profiles), 5);
    EXPECT_EQ(profiles[0]->name, L"Profile 1");
}

TEST_F(ProfileSettingsTest, SwitchMakesTheProfileActiveAndQueuesTaskFive) {
    const PageResult result = SwitchProfile(db_, 3);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(Codes(result), std::vector<int>{5});
    EXPECT_EQ(result.tasks[0].profile, 3);
    EXPECT_EQ(db_.GetActiveProfile(), 3);

    // Numbers outside the range on either side are refused with the 1-5 range, and profile 3 stays
    // current.
    for (int missing : {0, 6, -1}) {
        const PageResult refused = SwitchProfile(db_, missing);
        EXPECT_FALSE(refused.ok);
        EXPECT_NE(refused.message.find(L"1-5"), std::wstring::npos);
    }
    EXPECT_EQ(db_.GetActiveProfile(), 3);
}

TEST_F(ProfileSettingsTest, RenameRefusesEmptyAndTakenNames) {
    const std::string before = Snapshot();
    EXPECT_FALSE(RenameProfile(db_, 2, L"").ok);
    const PageResult taken = RenameProfile(db_, 2, L"Profile 4");
    EXPECT_FALSE(taken.ok);
    // The clash message names the other profile by its number.
    EXPECT_NE(taken.message.find(L"profile 4"), std::wstring::npos);
    EXPECT_FALSE(RenameProfile(db_, 9, L"Nine").ok);
    EXPECT_EQ(Snapshot(), before);

    const PageResult result = RenameProfile(db_, 2, L"Work");
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.tasks.empty());
    std::wstring name;
    ASSERT_TRUE(db_.GetProfileName(2, name));
    EXPECT_EQ(name, L"Work");
    EXPECT_TRUE(RenameProfile(db_, 2, L"Work").ok);  // its own name is no clash

    EXPECT_FALSE(RenameProfile(db_, 2, std::wstring(kMaxNameLength + 1, L'w')).ok);
    EXPECT_FALSE(RenameProfile(db_, 2, L"\t\r\n").ok);
    // The escape and bell characters are dropped and the printable rest is kept, giving
    // "Play]0;x".
    ASSERT_TRUE(RenameProfile(db_, 2, L"Play\x1b]0;x\x07").ok);
    ASSERT_TRUE(db_.GetProfileName(2, name));
    EXPECT_EQ(name, L"Play]0;x");
}

}  // namespace

TEST_F(ProfileSettingsTest, FactoryResetLeavesTheDefaultsOfANewStoreAndQueuesTaskSixteen) {
    const std::string fresh = Snapshot();
    ASSERT_TRUE(RenameProfile(db_, 2, L"Work").ok);
    ASSERT_TRUE(SwitchProfile(db_, 3).ok);
    ASSERT_TRUE(db_.SetConfigValue(3, L"dpi_count", L"2"));
    ASSERT_TRUE(db_.SetConfigValue(1, L"leftbtn_lock", L"0"));

    const PageResult reset =
        ResetToFactory(db_, Quorl::Utf8ToWide(folder_.Path() + "/"), L"Veyra", L"Profile");
    ASSERT_TRUE(reset.ok) << Quorl::WideToUtf8(reset.message);
    EXPECT_EQ(Codes(reset), std::vector<int>{16});
    EXPECT_EQ(Snapshot(), fresh);
    EXPECT_EQ(db_.GetActiveProfile(), 1);

    // A store that is not open and cannot be opened says so rather than claiming a reset.
    db_.CloseDeviceDatabase();
    // A plain file takes the place of the store's folder under blocked/, so the store cannot open
    // again. The reset must then report a store failure with no task queued.
    WriteFileText(folder_ / "blocked/db", "a file where the store's folder should be");
    const PageResult failed =
        ResetToFactory(db_, Quorl::Utf8ToWide(folder_.Path() + "/blocked/"), L"Veyra", L"Profile");
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.storeFailed);
    EXPECT_TRUE(failed.tasks.empty());
}
