#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "services/SDKManager.h"
#include "support/HeadlessWorld.h"

// A headless world whose preferences live in a database file of the test's data folder, so that a test
// can restart the game's storage: reopen the file and load the player's records again.
class PlayerDateFixture : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        databasePath_ = DataDir() + "/prefs.db";
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenFile(databasePath_));
        SyncGameClock();
    }

    // Reopens the database file and loads every record over the fields as they are.
    void Restart() {
        engine::PlayerPrefs::Use(engine::PrefsStore::OpenFile(databasePath_));
        PlayerDate::Init();
    }

    // Network time equal to the device clock now (whole seconds); 0 means no reply yet.
    void SyncGameClock() {
        SDKManager::Synchronised_time = engine::DateTime::UtcNow().ToUnixMilliseconds() / 1000 * 1000;
    }
    static void UnsyncGameClock() { SDKManager::Synchronised_time = 0; }

    static std::string Record(const std::string& name) { return engine::PlayerPrefs::GetString(name); }
    static nlohmann::json Parsed(const std::string& name) {
        return nlohmann::json::parse(Record(name), nullptr, false);
    }

private:
    std::string databasePath_;
};
