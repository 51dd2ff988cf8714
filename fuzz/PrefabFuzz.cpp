// Prefab and scene object trees: the input as JSON, built into a detached tree with the game's
// component types, and copied as Instantiate copies a template.

#include <memory>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/content/ObjectTreeReader.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::InstallGameOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    const nlohmann::json description = nlohmann::json::parse(fuzz::AsText(data, size), nullptr, false);
    if (description.is_discarded()) return 0;
    const std::unique_ptr<engine::GameObject> root = engine::ReadObjectTree(description, "fuzz.json");
    if (!root) return 0;
    // The copy goes under an inactive holder: every component is cloned, and no script wakes.
    engine::GameObject* holder = engine::GameObject::Create("FuzzHolder");
    holder->SetActive(false);
    engine::Instantiate(root.get(), holder->GetTransform());
    engine::Object::DestroyImmediate(holder);
    return 0;
}
