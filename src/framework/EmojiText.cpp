#include "framework/EmojiText.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "framework/EmojiSpriteManger.h"

namespace EmojiText {

namespace {

// Quad rooms are named by the tag's character index, so the layout's rooms map back to their tags.
constexpr std::string_view kRoomPrefix = "emoji@";

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

std::optional<int32_t> ToInt(const std::string& text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ToFloat(const std::string& text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Room(int32_t index, int32_t size, float ratio) {
    return "<quad name=" + std::string(kRoomPrefix) + std::to_string(index) +
           " size=" + std::to_string(size) + " width=" + Number(ratio) + " />";
}

}  // namespace

std::optional<TagData> TagData::Create(const std::string& inner, int32_t size) {
    const std::vector<std::string> fields = Split(inner);
    const std::optional<int32_t> type = ToInt(fields[0]);
    if (!type || *type < 1 || *type > 4 || fields.size() < 2) return std::nullopt;
    TagData tag;
    tag.Type = static_cast<TagType>(*type);
    tag.Size = size;
    const auto fontSize = static_cast<float>(size);
    switch (tag.Type) {
        case TagType::icon: {
            tag.strName = fields[1];
            tag.Scale = DEFAULT_SIZE;
            if (fields.size() >= 3) {
                const std::optional<float> scale = ToFloat(fields[2]);
                if (!scale) return std::nullopt;
                tag.Scale = *scale;
            }
            tag.Width = tag.Height = tag.Scale * fontSize;
            break;
        }
        case TagType::emoji:
        case TagType::button: {
            const std::optional<int32_t> id = ToInt(fields[1]);
            if (!id) return std::nullopt;
            tag.Id = *id;
            const bool emoji = tag.Type == TagType::emoji;
            tag.Width = (emoji ? EMOJI_SCALE : BUTTON_SCALE) * fontSize;
            tag.Height = emoji ? EMOJI_SCALE * fontSize : fontSize;
            break;
        }
        case TagType::hyperlink:
            if (fields.size() < 3) return std::nullopt;
            tag.strName = fields[1];
            tag.PopulateText = "<color=#" + fields[2] + ">" + fields[1] + "</color>";
            break;
    }
    return tag;
}

int32_t TagData::TypeSize() const {
    return Type == TagType::icon ? static_cast<int32_t>(Scale * static_cast<float>(Size)) : Size;
}

float TagData::TypeDeltaSize() const {
    return (std::fabs(Scale) / 2.0f - 0.5f) * static_cast<float>(Size);
}

void TagData::SetStartPosition(const engine::Vector3& p) {
    StartPosition =
        engine::Vector3(p.x, p.y - ((Height - static_cast<float>(TypeSize())) * 0.5f + 2.0f), p.z);
}

std::string EmojiText::Parse(const std::string& text, int32_t fontSize, std::map<int32_t, TagData>& tags) {
    tags.clear();
    std::string out;
    int32_t outChars = 0;
    size_t at = 0;
    while (true) {
        const size_t open = text.find("<t=", at);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('>', open + 3);
        if (close == std::string::npos || close == open + 3) {
            const std::string rest = text.substr(at);
            out += rest;
            return out;
        }
        const std::string before = text.substr(at, open - at);
        out += before;
        outChars += static_cast<int32_t>(engine::CodePointCount(before));
        const std::string inner = text.substr(open + 3, close - open - 3);
        std::optional<TagData> tag = TagData::Create(inner, fontSize);
        if (!tag) {
            engine::Log::Warning("EmojiText: tag <t=" + inner + "> is not understood; shown as written");
            const std::string raw = text.substr(open, close + 1 - open);
            out += raw;
            outChars += static_cast<int32_t>(engine::CodePointCount(raw));
        } else {
            tag->_startIndex = outChars;
            if (tag->Type == TagType::icon) tag->PopulateText = Room(outChars, fontSize, TagData::ICON_SCALE);
            if (tag->Type == TagType::emoji)
                tag->PopulateText = Room(outChars, fontSize, TagData::EMOJI_SCALE);
            if (tag->Type == TagType::button)
                tag->PopulateText = Room(outChars, fontSize, TagData::BUTTON_SCALE);
            tag->Length = static_cast<int32_t>(engine::CodePointCount(tag->PopulateText));
            out += tag->PopulateText;
            outChars += tag->Length;
            tags.emplace(tag->_startIndex, std::move(*tag));
        }
        at = close + 1;
    }
}

void EmojiText::SetText(std::string text) {
    _lastText = std::move(text);
    _lastSize = FontSize();
    _dirty = false;
    Text::SetText(Parse(_lastText, _lastSize, _tagDict));
    Refresh();
}

void EmojiText::Refresh() {
    if (_lastSize != -1 && _lastSize != FontSize()) {
        std::string text = _lastText;
        SetText(std::move(text));
        return;
    }
    _dirty = false;
}

void EmojiText::LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) {
    Text::LoadFields(fields, context);
    if (!GetText().empty()) SetText(GetText());
}

void EmojiText::OnPopulateMesh(std::vector<engine::UiQuad>& quads, const engine::Rect& rect) {
    Text::OnPopulateMesh(quads, rect);
    for (auto& [index, tag] : _tagDict)
        tag.Valid = false;
    if (_tagDict.empty()) return;
    for (const engine::PlacedQuad& placed : CurrentLayout().quads) {
        if (!placed.name.starts_with(kRoomPrefix)) continue;
        const std::optional<int32_t> index = ToInt(placed.name.substr(kRoomPrefix.size()));
        if (!index) continue;
        auto it = _tagDict.find(*index);
        if (it == _tagDict.end()) continue;
        TagData& tag = it->second;
        tag.Valid = true;
        tag.SetStartPosition(engine::Vector3(placed.rect.x, placed.rect.y, 0.0f));
        if (tag.Type != TagType::icon) continue;
        std::shared_ptr<engine::Sprite> sprite = EmojiSpriteManger::m_Instance()->GetSprite(tag.strName);
        if (sprite == nullptr || sprite->Texture() == nullptr) continue;
        const auto tw = static_cast<float>(sprite->Texture()->Width());
        const auto th = static_cast<float>(sprite->Texture()->Height());
        const engine::Rect& sr = sprite->TextureRect();
        const float delta = tag.TypeDeltaSize();
        quads.push_back(MakeQuad({rect.x + tag.StartPosition.x - delta, rect.y + tag.StartPosition.y - delta,
                                  tag.Width, tag.Height},
                                 {sr.x / tw, (sr.y + sr.height) / th, sr.width / tw, -sr.height / th},
                                 sprite->Texture(), engine::Color{1.0f, 1.0f, 1.0f, GetColor().a}));
    }
    _dirty = true;
}

}  // namespace EmojiText
