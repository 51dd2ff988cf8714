/*
 * Turns a JSON object into a list of typed key and value entries, then replays that list into a
 * preference store. Read builds a local StartSave and hands it back only when every value has a
 * storable type, so one bad value yields nothing rather than a partial save. WriteTo later picks
 * the store's setter from the type each variant holds.
 */
#include "game/StartSave.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "data/StorageExtension.h"
#include "engine/content/ContentRoot.h"
#include "engine/prefs/PrefsStore.h"

std::optional<StartSave> StartSave::Read(const std::string& path, std::string& why) {
    const std::optional<std::string> text = engine::ReadWholeFile(path, &why);
    if (!text) return std::nullopt;
    // With exceptions switched off, a syntax error gives a discarded value, which is tested next.
    // The ordered type keeps the file's key order.
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        why = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "not a JSON object of preference keys";
        return std::nullopt;
    }
    StartSave save;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::ordered_json& value = it.value();
        // Unsigned values also pass is_number_integer, so this range test has to come first:
        // 9223372036854775808 would not fit the int64_t read below.
        if (value.is_number_unsigned() &&
            value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            why = "key '" + it.key() + "' holds a whole number beyond 64 bits";
            return std::nullopt;
        }
        if (value.is_number_integer()) {
            save.entries_.emplace_back(it.key(), value.get<int64_t>());
        } else if (value.is_number_float()) {
            save.entries_.emplace_back(it.key(), value.get<float>());
        } else if (value.is_string()) {
            save.entries_.emplace_back(it.key(), value.get<std::string>());
        } else if (value.is_object()) {
            save.entries_.emplace_back(it.key(), StorageExtension::RecordText(value));
        } else {
            why = "key '" + it.key() + "' holds " + value.type_name() +
                  "; a preference is a number, a text or an object";
            return std::nullopt;
        }
    }
    return save;
}

void StartSave::WriteTo(engine::PrefsStore& store) const {
    for (const auto& [key, value] : entries_) {
        if (const auto* whole = std::get_if<int64_t>(&value)) {
            // Whole numbers that fit 32 bits are stored as int, larger ones as long: 2147483647
            // goes to SetInt, 2147483648 to SetLong.
            if (*whole >= std::numeric_limits<int32_t>::min() &&
                *whole <= std::numeric_limits<int32_t>::max()) {
                store.SetInt(key, static_cast<int32_t>(*whole));
            } else {
                store.SetLong(key, *whole);
            }
        } else if (const auto* real = std::get_if<float>(&value)) {
            store.SetFloat(key, *real);
        } else {
            store.SetString(key, std::get<std::string>(value));
        }
    }
}
