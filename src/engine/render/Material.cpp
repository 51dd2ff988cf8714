/*
 * Loads materials from JSON, holds their properties and manages the materials a renderer draws
 * with. Load reads and parses the text and passes it to FromJson, which fills a new Material field
 * by field. RendererMaterials keeps a shared material and an optional private instance in each
 * slot: asking for the instance clones the shared one on first use, while drawing takes whichever
 * exists. The Material setters raise a version number that marks changes.
 */
#include "engine/render/Material.h"

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Writes out only once both numbers are verified, so a failed read leaves the caller's default
// intact.
bool ReadVector2(const nlohmann::json& value, Vector2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    out = Vector2{value[0].get<float>(), value[1].get<float>()};
    return true;
}

// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] with channels 0..1.
bool ReadColor(const nlohmann::json& value, Color& out) {
    if (value.is_string()) {
        std::optional<Color> color = Color::FromHex(value.get<std::string>());
        if (!color) return false;
        out = *color;
        return true;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return false;
    // Alpha starts at 1 for three-channel arrays: [1, 0.5, 0] becomes (1, 0.5, 0, 1). Gathering
    // the channels here first keeps out unchanged if a later one is not a number.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        channels[i] = value[i].get<float>();
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

Material::Material(std::string name, std::string shader)
    : Asset(std::move(name)), shader_(std::move(shader)) {}

// Only a document that is not an object gives null. A wrong field logs a warning and keeps its
// default, and the remaining fields still load.
std::shared_ptr<Material> Material::FromJson(std::string name, const nlohmann::json& doc,
                                             const std::string& file) {
    if (!doc.is_object()) {
        Log::Warning(file + ": a material must be a JSON object");
        return nullptr;
    }
    auto material = std::make_shared<Material>(std::move(name));
    auto warn = [&](const std::string& what) { Log::Warning(file + ": " + what + "; keeps its default"); };
    if (auto v = doc.find("shader"); v != doc.end()) {
        if (v->is_string()) {
            material->shader_ = v->get<std::string>();
        } else {
            warn("\"shader\" expects a name");
        }
    }
    if (auto v = doc.find("texture"); v != doc.end()) {
        if (v->is_string()) {
            material->textureName_ = v->get<std::string>();
        } else {
            warn("\"texture\" expects a texture name");
        }
    }
    // The condition does the reading as well: a missing key is skipped silently, and the warning
    // comes only for a value that is present but malformed.
    if (auto v = doc.find("textureOffset"); v != doc.end() && !ReadVector2(*v, material->textureOffset_)) {
        warn("\"textureOffset\" expects [x, y]");
    }
    if (auto v = doc.find("textureScale"); v != doc.end() && !ReadVector2(*v, material->textureScale_)) {
        warn("\"textureScale\" expects [x, y]");
    }
    if (auto floats = doc.find("floats"); floats != doc.end()) {
        if (!floats->is_object()) {
            warn("\"floats\" expects {\"_Name\": number, ...}");
        } else {
            for (auto it = floats->begin(); it != floats->end(); ++it) {
                // Entries are judged one by one, so a bad one is left out without losing its
                // neighbours.
                if (it->is_number()) {
                    material->floats_[it.key()] = it->get<float>();
                } else {
                    warn("float '" + it.key() + "' expects a number");
                }
            }
        }
    }
    if (auto colors = doc.find("colors"); colors != doc.end()) {
        if (!colors->is_object()) {
            warn("\"colors\" expects {\"_Name\": \"#RRGGBBAA\" or [r, g, b, a], ...}");
        } else {
            for (auto it = colors->begin(); it != colors->end(); ++it) {
                Color color;
                if (ReadColor(*it, color)) {
                    material->colors_[it.key()] = color;
                } else {
                    warn("colour '" + it.key() + "' expects \"#RRGGBBAA\" or [r, g, b, a]");
                }
            }
        }
    }
    return material;
}

std::shared_ptr<Material> Material::Load(std::string name, const std::string& contentPath) {
    const std::optional<std::string> text = ContentRoot::ReadText(contentPath);
    if (!text) {
        Log::Warning(contentPath + ": material file is missing");
        return nullptr;
    }
    // With exceptions switched off, a syntax error yields a discarded value, which is tested next.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Warning(contentPath + ": material is not valid JSON");
        return nullptr;
    }
    return FromJson(std::move(name), doc, contentPath);
}

// Writes the keys that FromJson reads, with colours always as four numbers so that alpha survives
// a round trip. The name is not included.
nlohmann::json Material::ToJson() const {
    nlohmann::json floats = nlohmann::json::object();
    for (const auto& [key, value] : floats_)
        floats[key] = value;
    nlohmann::json colors = nlohmann::json::object();
    for (const auto& [key, value] : colors_)
        colors[key] = {value.r, value.g, value.b, value.a};
    return {{"shader", shader_},
            {"texture", textureName_},
            {"textureOffset", {textureOffset_.x, textureOffset_.y}},
            {"textureScale", {textureScale_.x, textureScale_.y}},
            {"floats", floats},
            {"colors", colors}};
}

std::shared_ptr<Material> Material::Instantiate() const {
    // The suffix has 11 characters, and the size check keeps the subtraction from wrapping on
    // shorter names. An instance of an instance keeps its name instead of gaining a second suffix.
    const bool named = Name().size() >= 11 && Name().compare(Name().size() - 11, 11, " (Instance)") == 0;
    auto copy = std::make_shared<Material>(named ? Name() : Name() + " (Instance)", shader_);
    // Copied by hand, so a new property field must be added here or instances will lose it. The
    // version number is not carried over.
    copy->textureName_ = textureName_;
    copy->textureOffset_ = textureOffset_;
    copy->textureScale_ = textureScale_;
    copy->floats_ = floats_;
    copy->colors_ = colors_;
    copy->isInstance_ = true;
    return copy;
}

void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    // Raised on each call, even when the value stays the same.
    ++version_;
}

bool Material::HasProperty(std::string_view name) const {
    return floats_.find(name) != floats_.end() || colors_.find(name) != colors_.end();
}

void Material::SetFloat(std::string_view name, float value) {
    // Looks up by view first, so a string is built only when the name is new.
    auto it = floats_.find(name);
    if (it == floats_.end()) {
        floats_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
    ++version_;
}

// A missing name and a stored 0 look the same here.
float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(std::string_view name, const Color& value) {
    auto it = colors_.find(name);
    if (it == colors_.end()) {
        colors_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
    ++version_;
}

Color Material::GetColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::Clear() : it->second;
}

// An unset main colour counts as white, whereas GetColor would return clear for the same name.
Color Material::MainColor() const {
    auto it = colors_.find(kMainColor);
    return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetTextureName(std::string name) {
    textureName_ = std::move(name);
    ++version_;
}

void Material::SetTextureOffset(const Vector2& offset) {
    textureOffset_ = offset;
    ++version_;
}

void Material::SetTextureScale(const Vector2& scale) {
    textureScale_ = scale;
    ++version_;
}

RendererMaterials::RendererMaterials(const RendererMaterials& other) {
    *this = other;
}

// Shared materials stay shared between the copies, but instances are cloned, so changing one
// renderer's instance does not touch the other's.
RendererMaterials& RendererMaterials::operator=(const RendererMaterials& other) {
    // Without this check, clearing the slots would empty the source as well.
    if (this == &other) return *this;
    slots_.clear();
    for (const Slot& slot : other.slots_)
        slots_.push_back(Slot{slot.shared, slot.instance ? slot.instance->Instantiate() : nullptr});
    return *this;
}

// Grows the list with empty slots up to index. Replacing the whole slot drops its instance, so the
// next Get clones the new material.
void RendererMaterials::SetShared(std::shared_ptr<Material> material, size_t index) {
    if (index >= slots_.size()) slots_.resize(index + 1);
    slots_[index] = Slot{std::move(material), nullptr};
}

void RendererMaterials::SetSharedAll(std::vector<std::shared_ptr<Material>> materials) {
    slots_.clear();
    for (auto& m : materials)
        slots_.push_back(Slot{std::move(m), nullptr});
}

const std::shared_ptr<Material>& RendererMaterials::Shared(size_t index) const {
    // Gives an index out of range a lasting null pointer to return by reference.
    static const std::shared_ptr<Material> none;
    return index < slots_.size() ? slots_[index].shared : none;
}

// May create the instance. The slot keeps ownership, so the pointer lasts only until the slot is
// replaced, unless someone else holds the instance.
Material* RendererMaterials::Get(size_t index) {
    return Instance(index).get();
}

std::shared_ptr<Material> RendererMaterials::Instance(size_t index) {
    if (index >= slots_.size()) return nullptr;
    Slot& slot = slots_[index];
    // Cloned on the first request and reused afterwards; from then on, changes to the shared
    // material no longer show in this slot. A slot without a material returns null.
    if (!slot.instance && slot.shared) slot.instance = slot.shared->Instantiate();
    return slot.instance;
}

// Never creates an instance, so drawing alone leaves the material shared.
const Material* RendererMaterials::ForDrawing(size_t index) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    return slot.instance ? slot.instance.get() : slot.shared.get();
}

bool RendererMaterials::HasInstance(size_t index) const {
    return index < slots_.size() && slots_[index].instance != nullptr;
}

}  // namespace engine
