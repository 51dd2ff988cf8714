/*
 * Reads UI fields from JSON in which a missing key returns false silently, while a Vector4 field
 * of the wrong shape is logged through WarnField and leaves the target value as it was.
 */
#include "engine/ui/UiFields.h"

#include <vector>

namespace engine {

bool ReadVector4Field(const nlohmann::json& fields, std::string_view key, Vector4& out,
                      const LoadContext& context) {
    if (!fields.is_object()) return false;
    auto it = fields.find(key);
    if (it == fields.end()) return false;
    if (!it->is_array() || it->size() != 4) return WarnField(context, key, "[x, y, z, w]"), false;
    for (const auto& v : *it) {
        if (!v.is_number()) return WarnField(context, key, "[x, y, z, w]"), false;
    }
    // Assigned after all four elements passed the check, so a bad array such as [1, 2, "a", 4]
    // cannot leave `out` half written.
    out = Vector4{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    return true;
}

// The current state seeds the read, and SetEnabled runs only when the field was read.
void ReadEnabledField(const nlohmann::json& fields, Script& script, const LoadContext& context) {
    bool enabled = script.Enabled();
    if (ReadField(fields, "enabled", enabled, context)) script.SetEnabled(enabled);
}

bool ReadAnchorField(const nlohmann::json& fields, std::string_view key, TextAnchor& out,
                     const LoadContext& context) {
    // The order of this table is part of the file format, because ReadEnumField also accepts an
    // index: 4 means MiddleCenter.
    return ReadEnumField(fields, key, out,
                         {{"UpperLeft", TextAnchor::UpperLeft},
                          {"UpperCenter", TextAnchor::UpperCenter},
                          {"UpperRight", TextAnchor::UpperRight},
                          {"MiddleLeft", TextAnchor::MiddleLeft},
                          {"MiddleCenter", TextAnchor::MiddleCenter},
                          {"MiddleRight", TextAnchor::MiddleRight},
                          {"LowerLeft", TextAnchor::LowerLeft},
                          {"LowerCenter", TextAnchor::LowerCenter},
                          {"LowerRight", TextAnchor::LowerRight}},
                         context);
}

}  // namespace engine
