/*
 * Loads settings from a JSON file in the content folder, lays an optional file from the data
 * folder over them, and answers typed lookups by dotted key. Both files pass through ReadObject,
 * which turns every failure into an empty object, and Expand, which gives them one nested shape;
 * Overlay then merges the second into the first. All state sits in one static object behind one
 * mutex: the public methods take the lock and the helpers that receive the state rely on it being
 * held. Getters return the caller's default when a key is missing or has the wrong type. Values
 * that reach a log line as settings are masked by the list of secret keys.
 */
#include "engine/platform/Settings.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <vector>

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/json/JsonNesting.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFileName = "settings.json";
constexpr const char* kSecretKeysMember = "secretKeys";
constexpr const char* kMask = "***";
// Stands where a file name would in origins and warnings, for values set by code.
constexpr const char* kSetByCode = "Settings::Set";

// Everything the settings know. Worker threads (HTTP, advertisements) read settings too, hence the lock.
struct State {
    // Not recursive: code that runs under it must not call a public Settings method.
    std::mutex mutex;
    json values = json::object();
    // The source assumed for any key without an entry in origins.
    std::string contentFile;
    // Keys whose value came from somewhere other than the content file (the data folder's file, Set),
    // with that source: warnings about a value name the file it came from.
    std::map<std::string, std::string, std::less<>> origins;
    // Full dotted keys; each one also covers everything below it.
    std::set<std::string, std::less<>> secrets;
    // A wrong-typed key warns once, not on every frame that reads it.
    std::set<std::string, std::less<>> warned;
};

State& TheState() {
    static State state;
    return state;
}

// An empty prefix means the root, so no leading dot appears: "" and "ads" give "ads", "ads" and
// "id" give "ads.id".
std::string JoinKey(std::string_view prefix, std::string_view member) {
    return prefix.empty() ? std::string(member) : std::string(prefix) + "." + std::string(member);
}

// The kind of a value as a log line says it: "a number", "an object".
std::string KindName(const json& value) {
    if (value.is_number()) return "a number";
    if (value.is_null()) return "null";
    const std::string name = value.type_name();
    return (name[0] == 'a' || name[0] == 'o' ? "an " : "a ") + name;
}

// The JSON library keeps integers, unsigned integers and floats as different types. Treating them
// as one kind lets a 2.5 in the data folder replace a 3 from the content.
bool SameKind(const json& a, const json& b) {
    return (a.is_number() && b.is_number()) || a.type() == b.type();
}

// Follows the key one object at a time and returns null as soon as a part is missing or the node
// is not an object; an empty key gives the root. The pointer leads into the tree itself, so use it
// only while the lock is held and the tree is unchanged.
const json* Find(const json& root, std::string_view key) {
    if (key.empty()) return &root;
    const json* node = &root;
    for (std::string_view part : SplitViews(key, '.')) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

bool IsSecretLocked(const State& state, std::string_view key) {
    // A secret object keeps everything under it secret: check the key and each of its parents.
    while (!key.empty()) {
        if (state.secrets.count(key) > 0) return true;
        const size_t dot = key.rfind('.');
        if (dot == std::string_view::npos) break;
        key = key.substr(0, dot);
    }
    return false;
}

// Overwrites values in place, so callers pass a copy. A secret member is replaced whole, whatever
// its type; other objects are searched further down with their full key.
void MaskSecrets(const State& state, json& node, std::string_view prefix) {
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = JoinKey(prefix, it.key());
        if (IsSecretLocked(state, key)) {
            *it = kMask;
        } else {
            MaskSecrets(state, *it, key);
        }
    }
}

// Masks in both directions: a key under a secret parent gives only the mask, while an object with
// secrets below it keeps its other members. With "ads.id" secret, "ads" prints as
// {"id":"***","n":3}. Plain strings come out without JSON quotes.
std::string Loggable(const State& state, std::string_view key, const json& value) {
    if (IsSecretLocked(state, key)) return kMask;
    json copy = value;
    MaskSecrets(state, copy, key);
    return copy.is_string() ? copy.get<std::string>() : copy.dump();
}

// The nearest recorded parent decides. When the data file supplied the whole object "ads", only
// "ads" has an entry, and a warning about "ads.id" still names that file. Without any entry the
// content file is named, or the bare file name when nothing was loaded.
std::string OriginLocked(const State& state, std::string_view key) {
    while (!key.empty()) {
        if (auto it = state.origins.find(key); it != state.origins.end()) return it->second;
        const size_t dot = key.rfind('.');
        if (dot == std::string_view::npos) break;
        key = key.substr(0, dot);
    }
    return state.contentFile.empty() ? std::string(kFileName) : state.contentFile;
}

// Only the position of a syntax error: the parser's own message quotes the text it stopped at, which may
// be a secret.
std::string WhereParseFailed(const json::parse_error& error) {
    const std::string what = error.what();
    const size_t at = what.find("at line ");
    if (at != std::string::npos) {
        const size_t end = what.find(':', at);
        return what.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return "at byte " + std::to_string(error.byte);
}

// Reads the file as one JSON object. Missing: logs at `missingLevel` unless that is null.
json ReadObject(const std::string& file, const LogLevel* missingLevel, const std::string& fallbackWords) {
    // The error code overload does not throw; a path that cannot be examined counts as missing.
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        if (missingLevel != nullptr) Log::Write(*missingLevel, "settings: no " + file + "; " + fallbackWords);
        return json::object();
    }
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(file, &why);
    if (!text) {
        Log::Warning("settings: cannot read " + file + " (" + why + "); " + fallbackWords);
        return json::object();
    }
    // Measured on the raw text, before a tree exists, because the functions that walk the tree
    // later recurse once per level.
    if (!JsonNestingWithin(*text, kMaxSettingsNesting)) {
        Log::Warning("settings: " + file + " nests deeper than " + std::to_string(kMaxSettingsNesting) +
                     " levels; " + fallbackWords);
        return json::object();
    }
    json parsed;
    try {
        // The arguments mean no callback, exceptions on a syntax error, and comments allowed in
        // the file.
        parsed = json::parse(*text, nullptr, true, true);
    } catch (const json::parse_error& error) {
        Log::Warning("settings: " + file + " is not valid JSON (" + WhereParseFailed(error) + "); " +
                     fallbackWords);
        return json::object();
    }
    if (!parsed.is_object()) {
        Log::Warning("settings: " + file + " holds " + KindName(parsed) + ", not an object; " +
                     fallbackWords);
        return json::object();
    }
    return parsed;
}

// Puts value at the dotted path under target, merging objects; a clash keeps what was there first.
void Insert(json& target, std::string_view key, json value, std::string_view fullKey,
            const std::string& file) {
    // For "a.b.c" the loop walks or creates "a" and "b", and the value is placed under "c"
    // afterwards.
    const std::vector<std::string_view> parts = SplitViews(key, '.');
    json* node = &target;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        json& child = (*node)[std::string(parts[i])];
        // Indexing creates a missing member as null, so null here means new, or written as null in
        // the file; both become an object.
        if (child.is_null()) child = json::object();
        if (!child.is_object()) {
            Log::Warning("settings: " + file + ": '" + std::string(fullKey) +
                         "' clashes with another member; ignored");
            return;
        }
        node = &child;
    }
    const std::string last(parts.back());
    auto existing = node->find(last);
    if (existing == node->end()) {
        (*node)[last] = std::move(value);
    } else if (existing->is_object() && value.is_object()) {
        // Two objects at the same path are merged. {"a":{"b":{"y":2}},"a.b":{"x":1}} ends with
        // both x and y under "a.b". Which one counts as first follows the library's sorted member
        // order, not the order in the file: "a" is handled before "a.b".
        for (auto& [member, memberValue] : value.items()) {
            Insert(*existing, member, memberValue, JoinKey(fullKey, member), file);
        }
    } else {
        Log::Warning("settings: " + file + ": '" + std::string(fullKey) + "' appears twice; keeps the first");
    }
}

// A key for a log line: a key nested too deep can be as long as the file.
std::string ShortKey(std::string_view key) {
    constexpr size_t kShown = 60;
    return key.size() <= kShown ? std::string(key) : std::string(key.substr(0, kShown)) + "...";
}

// Spells every flat dotted member name of a file as nested objects, so that overlays and lookups see one
// shape whichever way a file wrote a key. `depth` is the number of key parts in `prefix`. A member whose
// full key has more than kMaxSettingsNesting parts is left out, as every later walk of the settings
// recurses once per part.
json Expand(const json& object, std::string_view prefix, int32_t depth, const std::string& file) {
    json expanded = json::object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string fullKey = JoinKey(prefix, it.key());
        // A dotted name counts once per part: with two parts in the prefix, a member "c.d" is at
        // depth 4. Checking before the recursion bounds how deep this function itself can go.
        const int32_t memberDepth = depth + static_cast<int32_t>(SplitViews(it.key(), '.').size());
        if (memberDepth > kMaxSettingsNesting) {
            Log::Warning("settings: " + file + ": '" + ShortKey(fullKey) + "' nests deeper than " +
                         std::to_string(kMaxSettingsNesting) + " levels; ignored");
            continue;
        }
        // Nested objects are expanded before they are inserted, so a merge in Insert meets members
        // already in nested form. Arrays are copied as they are.
        json value = it->is_object() ? Expand(*it, fullKey, memberDepth, file) : *it;
        Insert(expanded, it.key(), std::move(value), fullKey, file);
    }
    return expanded;
}

// The new list replaces the old one instead of adding to it. Entries that are not strings are
// skipped one by one, and a value that is not an array leaves the list empty.
void ReadSecrets(State& state, const json& list, const std::string& file) {
    state.secrets.clear();
    if (!list.is_array()) {
        Log::Warning("settings: " + file + ": '" + kSecretKeysMember + "' should be an array of key names");
        return;
    }
    for (const json& entry : list) {
        if (entry.is_string()) {
            state.secrets.insert(entry.get<std::string>());
        } else {
            Log::Warning("settings: " + file + ": '" + kSecretKeysMember + "' holds " + KindName(entry) +
                         " among its key names; ignored");
        }
    }
}

// Lays one expanded tree over another. New members are taken whole, objects are merged, values of
// the same kind are replaced, and a different kind is refused. Content {"x":1,"y":"s"} under data
// {"x":2,"y":3,"z":true} gives x 2, y still "s" with a warning, and z true.
void Overlay(State& state, json& base, const json& overlay, std::string_view prefix,
             const std::string& file) {
    for (auto it = overlay.begin(); it != overlay.end(); ++it) {
        const std::string key = JoinKey(prefix, it.key());
        // Compared with the full key, so only the top-level member is refused; a data file thus
        // cannot change which values are masked.
        if (key == kSecretKeysMember) {
            Log::Warning("settings: " + file + ": '" + key +
                         "' is read only from the content settings; ignored");
            continue;
        }
        auto existing = base.find(it.key());
        if (existing == base.end()) {
            base[it.key()] = *it;
            // One entry for the topmost new member is enough, as OriginLocked climbs from any key
            // below it.
            state.origins[key] = file;
        } else if (existing->is_object() && it->is_object()) {
            Overlay(state, *existing, *it, key, file);
        } else if (SameKind(*existing, *it)) {
            *existing = *it;
            state.origins[key] = file;
        } else {
            Log::Warning("settings: " + file + ": '" + key + "' should be " + KindName(*existing) + ", not " +
                         KindName(*it) + "; keeps " + Loggable(state, key, *existing));
        }
    }
}

void WarnWrongType(State& state, std::string_view key, const json& found, const char* wanted,
                   const json& defaultValue) {
    // The insert reports false for a key already warned about. Load and Reset empty this set, and
    // Set takes its key out so that a new value can warn again.
    if (!state.warned.insert(std::string(key)).second) return;
    Log::Warning("settings: " + OriginLocked(state, key) + ": '" + std::string(key) + "' should be " +
                 wanted + ", not " + KindName(found) + "; using " + Loggable(state, key, defaultValue));
}

}  // namespace

// Starts from nothing, so values given earlier through Set are dropped too. The lock is held while
// the files are read: readers on other threads wait and do not see a half-loaded state.
void Settings::Load(const std::string& contentRoot, const std::string& dataDir) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.values = json::object();
    state.origins.clear();
    state.secrets.clear();
    state.warned.clear();
    state.contentFile = (fs::path(contentRoot) / kFileName).string();

    const LogLevel info = LogLevel::Info;
    const json content = ReadObject(state.contentFile, &info, "every setting keeps its default");
    state.values = Expand(content, "", 0, state.contentFile);
    // Must come before the overlay, whose warnings print existing values and need the secret list
    // to mask them.
    if (auto secrets = state.values.find(kSecretKeysMember); secrets != state.values.end()) {
        ReadSecrets(state, *secrets, state.contentFile);
    }
    if (dataDir.empty()) return;
    const std::string dataFile = (fs::path(dataDir) / kFileName).string();
    // The null level makes a missing data file silent, whereas a missing content file is logged as
    // information.
    const json overlay = ReadObject(dataFile, nullptr, "keeps the content settings");
    Overlay(state, state.values, Expand(overlay, "", 0, dataFile), "", dataFile);
}

void Settings::Reset() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.values = json::object();
    state.contentFile.clear();
    state.origins.clear();
    state.secrets.clear();
    state.warned.clear();
}

// A key that holds JSON null counts as present, although the typed getters answer it with their
// default and a warning.
bool Settings::Has(std::string_view key) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return Find(state.values, key) != nullptr;
}

std::string Settings::GetString(std::string_view key, const std::string& defaultValue) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    const json* found = Find(state.values, key);
    if (found == nullptr) return defaultValue;
    if (found->is_string()) return found->get<std::string>();
    WarnWrongType(state, key, *found, "a string", defaultValue);
    return defaultValue;
}

// Accepts a number only if it fits 32 bits without loss: 3.0 gives 3, while 2.5 and 3000000000
// give the default and a warning.
int32_t Settings::GetInt(std::string_view key, int32_t defaultValue) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    const json* found = Find(state.values, key);
    if (found == nullptr) return defaultValue;
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // Tested first because the library's integer test is also true for unsigned values. Reading
    // those as unsigned keeps a huge one from turning negative and slipping past the range check.
    if (found->is_number_unsigned()) {
        if (found->get<uint64_t>() <= static_cast<uint64_t>(kMax))
            return static_cast<int32_t>(found->get<uint64_t>());
    } else if (found->is_number_integer()) {
        const int64_t v = found->get<int64_t>();
        if (v >= static_cast<int64_t>(kMin) && v <= static_cast<int64_t>(kMax))
            return static_cast<int32_t>(v);
    } else if (found->is_number_float()) {
        // "3.0" is still a whole number.
        const double v = found->get<double>();
        // The range is checked before the cast, since converting an out-of-range double is
        // undefined. Both limits are exact as doubles, and NaN fails the first comparison.
        if (std::trunc(v) == v && v >= kMin && v <= kMax) return static_cast<int32_t>(v);
    }
    WarnWrongType(state, key, *found, "a whole number in 32-bit range", defaultValue);
    return defaultValue;
}

// Takes any kind of number, so a file may write 3 where 3.0 is meant.
double Settings::GetDouble(std::string_view key, double defaultValue) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    const json* found = Find(state.values, key);
    if (found == nullptr) return defaultValue;
    if (found->is_number()) return found->get<double>();
    WarnWrongType(state, key, *found, "a number", defaultValue);
    return defaultValue;
}

// Only JSON true and false count; 0, 1 or "true" give the default and a warning.
bool Settings::GetBool(std::string_view key, bool defaultValue) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    const json* found = Find(state.values, key);
    if (found == nullptr) return defaultValue;
    if (found->is_boolean()) return found->get<bool>();
    WarnWrongType(state, key, *found, "true or false", defaultValue);
    return defaultValue;
}

// Unlike the overlay, this replaces a value whatever its kind was. An object is expanded with the
// key's own parts counted in its depth, so the nesting limit holds from the root.
void Settings::Set(std::string_view key, const json& value) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    json* node = &state.values;
    for (std::string_view part : SplitViews(key, '.')) {
        // A plain value in the way gives place to an object: with "a" at 5, setting "a.b" to 1
        // leaves {"a":{"b":1}} and the 5 is gone.
        if (!node->is_object()) *node = json::object();
        node = &(*node)[std::string(part)];
    }
    *node = value.is_object()
                ? Expand(value, key, static_cast<int32_t>(SplitViews(key, '.').size()), kSetByCode)
                : value;
    state.origins[std::string(key)] = kSetByCode;
    state.warned.erase(std::string(key));
    // Keeps the masking list in step when code sets the key list itself.
    if (key == kSecretKeysMember) ReadSecrets(state, value, kSetByCode);
}

// Looks only at the list of secret keys, so the key need not have a value.
bool Settings::IsSecret(std::string_view key) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return IsSecretLocked(state, key);
}

// Text fit for a log: secrets are masked, at the key itself and anywhere below it.
std::string Settings::Describe(std::string_view key) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    const json* found = Find(state.values, key);
    if (found == nullptr) return "(unset)";
    return Loggable(state, key, *found);
}

}  // namespace engine
