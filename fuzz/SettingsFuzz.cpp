// Settings files: the content's settings.json (with its list of secret keys) or the data folder's
// overlay of it, then every key the text names read in each type and described for the log.

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/content/ContentRoot.h"
#include "engine/platform/Settings.h"

using engine::Settings;

namespace {

// The dotted keys of the members of an object, a few levels down, as a game would ask for them.
void CollectKeys(const nlohmann::json& value, const std::string& prefix, int depth,
                 std::vector<std::string>& keys) {
    if (!value.is_object() || depth > 4) return;
    for (const auto& [name, member] : value.items()) {
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        keys.push_back(key);
        CollectKeys(member, key, depth + 1, keys);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::QuietLog quiet;
    engine::ContentRoot::Locate();
    // The first byte says which file the rest is: odd for the content file, even for the overlay read
    // over the shipped content file.
    const bool asContent = (data[0] & 1) != 0;
    const std::string_view text = fuzz::AsText(data + 1, size - 1);
    const std::string dataDir = fuzz::ScratchDir() + "/data";
    const std::string contentDir = fuzz::ScratchDir() + "/content";
    fuzz::WriteScratchFile(asContent ? "content/settings.json" : "data/settings.json", text);
    fuzz::WriteScratchFile(asContent ? "data/settings.json" : "content/settings.json", "{}");
    Settings::Load(asContent ? contentDir : engine::ContentRoot::Path(), dataDir);

    std::vector<std::string> keys{"", "secretKeys", "time.url", "ads.appKey", "analytics.appKey"};
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    CollectKeys(parsed, "", 0, keys);
    for (const std::string& key : keys) {
        Settings::Has(key);
        const std::string value = Settings::GetString(key);
        Settings::GetInt(key, 7);
        Settings::GetDouble(key, 0.5);
        Settings::GetBool(key, true);
        const std::string described = Settings::Describe(key);
        // A secret's value never reaches a log line.
        if (Settings::IsSecret(key) && value.size() >= 4 &&
            value.find_first_not_of('*') != std::string::npos && described.find(value) != std::string::npos) {
            abort();
        }
    }
    Settings::Reset();
    return 0;
}
