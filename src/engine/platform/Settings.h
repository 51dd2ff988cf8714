#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// Addresses, application ids and keys of the outside services. Read from content/settings.json and
// overlaid member by member by settings.json in the data folder (so a tester can point one address
// elsewhere without copying the rest). Keys are dotted paths: "time.url" is the member "url" of the
// object "time"; a file may also spell it as one flat member "time.url".
//
// Keys named in the content file's "secretKeys" array (and everything under them) are secrets: their
// values never reach the log; Describe gives the form that may be logged.
//
// A missing or malformed file, or a member of the wrong type, costs one log line and leaves the default.
class Settings {
public:
    static void Load(const std::string& contentRoot, const std::string& dataDir);
    // Forgets every value, secret and warning.
    static void Reset();

    static bool Has(std::string_view key);
    static std::string GetString(std::string_view key, const std::string& defaultValue = "");
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static double GetDouble(std::string_view key, double defaultValue = 0.0);
    static bool GetBool(std::string_view key, bool defaultValue = false);

    // Sets one value (tests). Setting "secretKeys" replaces the list of secrets.
    static void Set(std::string_view key, const nlohmann::json& value);

    static bool IsSecret(std::string_view key);
    // The value as it may appear in a log line: a string as it is, anything else as JSON, "***" for a
    // secret (and for each secret inside an object), "(unset)" when absent. The empty key describes all.
    static std::string Describe(std::string_view key);
};

}  // namespace engine
