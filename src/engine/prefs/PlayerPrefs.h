#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// The game's door to the preferences store: static calls on the one store of the run. Starts with an
// in-memory store; the start-up code installs the data folder's file store with Use.
class PlayerPrefs {
public:
    // Installs the store every call below goes to; nullptr installs a fresh in-memory store.
    static void Use(std::unique_ptr<PrefsStore> store);
    static PrefsStore& Store();

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static int64_t GetLong(std::string_view key, int64_t defaultValue = 0) {
        return Store().GetLong(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, const std::string& defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
    static void SetLong(std::string_view key, int64_t value) { Store().SetLong(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Save(); }
};

}  // namespace engine
