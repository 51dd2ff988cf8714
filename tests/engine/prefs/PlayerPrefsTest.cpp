/*
 * Checks that the static PlayerPrefs calls reach the one PrefsStore behind them: before `Use`,
 * after `Use` installs a store, and after `Use(nullptr)`. That store outlives each test, so what
 * one test installs or writes is still there when the next begins.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <utility>

namespace engine {
namespace {

TEST(PlayerPrefs, WorksInMemoryBeforeAnyStoreIsInstalled) {
    EXPECT_FALSE(PlayerPrefs::Store().IsPersistent());
    PlayerPrefs::SetInt("coins", 5);
    EXPECT_TRUE(PlayerPrefs::HasKey("coins"));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
}

TEST(PlayerPrefs, SendsEveryCallToTheInstalledStore) {
    auto owned = PrefsStore::OpenInMemory();
    // Taken before the move empties `owned`; it stays valid while PlayerPrefs keeps this store.
    PrefsStore* store = owned.get();
    PlayerPrefs::Use(std::move(owned));

    PlayerPrefs::SetInt("i", 1);
    PlayerPrefs::SetLong("l", 1LL << 40);
    PlayerPrefs::SetFloat("f", 0.25f);
    PlayerPrefs::SetString("s", "text");
    EXPECT_EQ(&PlayerPrefs::Store(), store);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"f", "i", "l", "s"}));
    EXPECT_EQ(PlayerPrefs::GetLong("l"), 1LL << 40);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("s", "default"), "text");
    // A string read of an integer key gives the default, not "1".
    EXPECT_EQ(PlayerPrefs::GetString("i", "default"), "default");

    PlayerPrefs::DeleteKey("i");
    EXPECT_FALSE(store->HasKey("i"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    EXPECT_EQ(store->Count(), 0u);
}

TEST(PlayerPrefs, StartsAnEmptyMemoryStoreWhenGivenNone) {
    PlayerPrefs::SetInt("old", 1);
    PlayerPrefs::Use(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    PlayerPrefs::SetInt("new", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 2);
}

}  // namespace
}  // namespace engine
