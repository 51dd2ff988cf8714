/*
 * Makes scenes loadable by build index from JSON content. Install reads the ordered list of names
 * and hands SceneManager a callback; each time that runs, BuildScene reads the scene's own file
 * afresh and adds one root per usable entry of "objects". Both read through ContentRoot, so the
 * root must be set before Install.
 */
#include "engine/content/SceneFiles.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentRoot.h"
#include "engine/content/ObjectTreeReader.h"
#include "engine/core/Log.h"
#include "engine/json/JsonNesting.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {

bool BuildScene(const std::vector<std::string>& names, int32_t buildIndex, Scene& scene) {
    // The index must lie within the list of names; it is not checked here.
    const std::string file = "scenes/" + names[static_cast<size_t>(buildIndex)] + ".json";
    const std::optional<std::string> text = ContentRoot::ReadText(file);
    if (!text) {
        Log::Error(file + ": scene file is missing");
        return false;
    }
    if (!CheckJsonNesting(*text, file)) return false;
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // catches.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(file + ": not a JSON object");
        return false;
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        Log::Error(file + ": \"objects\" must be a list of objects");
        return false;
    }
    for (const auto& description : *objects) {
        // A description that gives null is left out, and the scene still counts as built.
        if (auto root = ReadObjectTree(description, file)) scene.AddRoot(std::move(root));
    }
    return true;
}

}  // namespace

bool SceneFiles::Install(SceneManager& scenes) {
    const std::string file = "scenes/scenes.json";
    std::vector<std::string> names;
    const std::optional<std::string> text = ContentRoot::ReadText(file);
    bool ok = false;
    if (!text) {
        Log::Error(file + ": the scene list is missing");
    } else if (CheckJsonNesting(*text, file)) {
        const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        auto list = doc.is_object() ? doc.find("scenes") : doc.end();
        if (doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array()) {
            Log::Error(file + ": expects {\"scenes\": [names...]}");
        } else {
            ok = true;
            for (const auto& name : *list) {
                if (name.is_string()) {
                    names.push_back(name.get<std::string>());
                } else {
                    // A skipped entry takes no index: ["Loading", 5, "Main"] puts "Main" at 1.
                    Log::Warning(file + ": a scene name must be a text; skipped");
                }
            }
        }
    }
    // Done on failure too, with an empty list. The callback holds its own copy of the names
    // because it outlives this call.
    scenes.SetBuildScenes(names,
                          [names](int32_t index, Scene& scene) { return BuildScene(names, index, scene); });
    return ok;
}

}  // namespace engine
