/*
 * Checks that preferences go to a JSON file on Save and come back from it on Reload, with a
 * temporary home in place of the user's.
 */
#include "engine/platform/Preferences.h"

#include "engine/platform/Platform.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <fstream>

namespace WendraGame {

TEST(Preferences, SavedValuesKeepTheirKindAndUnsavedOnesAreLost) {
    Preferences::SetInt("sorting", 3);
    Preferences::SetFloat("zoom", 2);
    Preferences::SetString("name", "Väinö\n");
    Preferences::Save();
    Preferences::SetInt("unsaved", 1);
    // Drops what is in memory and reads the file again, so the value set after Save is gone.
    Preferences::Reload();

    EXPECT_TRUE(exists(TemporaryHome::Path() / ".local/share/WendraGame/preferences.json"));
    EXPECT_EQ(Preferences::GetInt("sorting"), 3);
    EXPECT_EQ(Preferences::GetFloat("zoom"), 2);
    EXPECT_EQ(Preferences::GetString("name"), "Väinö\n");
    // A text asked for as a number gives the caller's fallback.
    EXPECT_EQ(Preferences::GetInt("name", -1), -1);
    EXPECT_FALSE(Preferences::HasKey("unsaved"));
}

TEST(Preferences, ADamagedFileCountsAsEmpty) {
    Platform::SetStorageRoot(TemporaryHome::Path());
    // Cut off in the middle, so it cannot be parsed.
    std::ofstream(TemporaryHome::Path() / "preferences.json") << "{\"sorting\": ";
    EXPECT_EQ(Preferences::GetInt("sorting", 5), 5);
}

}
