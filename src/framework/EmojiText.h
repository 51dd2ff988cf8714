#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Vector3.h"
#include "engine/ui/Text.h"

namespace EmojiText {

enum class TagType : int32_t { icon = 1, emoji = 2, button = 3, hyperlink = 4 };

// One parsed <t=...> tag: the placeholder it puts into the laid-out text and, after a layout, where its
// picture goes (in the text's box space: origin at the rect's lower-left, y up).
struct TagData {
    static constexpr float ICON_SCALE = 1.0f;
    static constexpr float EMOJI_SCALE = 1.5f;
    static constexpr float BUTTON_SCALE = 2.0f;
    static constexpr float DEFAULT_SIZE = 1.7f;

    // The tag of inner part `inner` (the text between "<t=" and ">") at font size `size`; nothing for a
    // type other than 1 to 4 or a field that is not a number.
    static std::optional<TagData> Create(const std::string& inner, int32_t size);

    int32_t TypeSize() const;
    float TypeDeltaSize() const;
    // Places the picture from the lower-left corner `p` of its placeholder's room.
    void SetStartPosition(const engine::Vector3& p);

    TagType Type = TagType::icon;
    int32_t Id = 0;
    std::string strName;
    int32_t Length = 0;
    std::string PopulateText;
    engine::Vector3 StartPosition;
    float Width = 0.0f;
    float Height = 0.0f;
    int32_t Size = 0;
    float Scale = 0.0f;
    bool Valid = false;
    int32_t _startIndex = 0;
};

// A text that understands the inline tag <t=type,...>: each tag becomes a placeholder room of the text
// module (or, for a link, coloured text), and after each layout the component finds where every room
// landed and draws the icon sprites of EmojiSpriteManger there.
class EmojiText : public engine::Text {
    LANEKEEP_COMPONENT(EmojiText)

public:
    // Parses the tags and hands the placeholder text to the text below.
    void SetText(std::string text);
    const std::string& LastText() const { return _lastText; }
    // The parsed tags by the index of their placeholder's first character in the laid-out text.
    const std::map<int32_t, TagData>& Tags() const { return _tagDict; }

    // Re-parses when the font size changed since the last parse; otherwise takes a waiting layout.
    void Refresh();
    void Update() override { Refresh(); }

    // The placeholder text of `text` at `fontSize`, filling `tags`. Malformed tags are logged and shown
    // as they were written.
    static std::string Parse(const std::string& text, int32_t fontSize, std::map<int32_t, TagData>& tags);

    // The text's fields; a text read from a file is parsed like one set by code.
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

protected:
    void OnPopulateMesh(std::vector<engine::UiQuad>& quads, const engine::Rect& rect) override;

private:
    std::map<int32_t, TagData> _tagDict;
    bool _dirty = false;
    std::string _lastText;
    int32_t _lastSize = -1;
};

}  // namespace EmojiText
