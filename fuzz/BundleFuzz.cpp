// Asset bundles: the input is a bundle.json, a NUL byte and the text of the file "a" beside it. The
// bundle is loaded as the game loads one (every entry through the loader of its type), each prefab
// of it copied, and the bundle unloaded.
//
// Image files are not decoded here (that is SDL_image's work): any "*.png" reads as a small picture,
// so that what a sprite entry says about its picture is still read.

#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Object.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    fuzz::InstallGameOnce();
    engine::ImageCodec::SetDecoder([](const std::string& path, const std::string& name) {
        return path.ends_with(".png") ? std::make_shared<engine::Texture2D>(name, 4, 4) : nullptr;
    });
    fuzz::WriteScratchFile("content/assets/fuzz/picture.png", "");
    engine::ContentRoot::Set(fuzz::ScratchDir() + "/content");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    const std::string_view text = fuzz::AsText(data, size);
    const size_t split = text.find('\0');
    fuzz::WriteScratchFile("content/assets/fuzz/bundle.json", text.substr(0, split));
    fuzz::WriteScratchFile("content/assets/fuzz/a",
                           split == std::string_view::npos ? "" : text.substr(split + 1));

    const std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile("fuzz");
    if (!bundle) return 0;
    // Copies go under an inactive holder: every component is cloned, and no script wakes.
    engine::GameObject* holder = engine::GameObject::Create("FuzzHolder");
    holder->SetActive(false);
    for (const engine::AssetInfo& info : bundle->Entries()) {
        if (const engine::GameObject* prefab = bundle->LoadPrefab(info.name))
            engine::Instantiate(prefab, holder->GetTransform());
    }
    engine::Object::DestroyImmediate(holder);
    bundle->Unload(true);
    return 0;
}
