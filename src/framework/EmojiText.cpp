/*
 * Turns a text with inline tags into plain layout markup, then puts pooled picture objects where
 * the layout left room for them. SetText parses the source into placeholders and a tag map keyed
 * by character index. When the mesh is rebuilt, OnPopulateMesh looks up the named rooms in the
 * layout, finds link rectangles through a second, marked layout, and sets _dirty. The next Refresh
 * sees that flag and runs CreateTag, which returns the old pictures to the static pools, takes or
 * makes new ones and parks the leftovers under holder objects. Positions exist only after a
 * layout, so the order is parse, layout, refresh.
 */
#include "framework/EmojiText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Utf8.h"
#include "engine/scene/GameObject.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "framework/EmojiSpriteManger.h"

namespace EmojiText {

namespace {

// Quad rooms are named by the tag's character index, so the layout's rooms map back to their tags.
constexpr std::string_view kRoomPrefix = "emoji@";

// The whole string must be one number: from_chars stops at the first foreign character, and the
// end check then rejects "12a". An empty string, a leading space or a plus sign also gives
// nothing, as does a value too large for 32 bits.
std::optional<int32_t> ToInt(const std::string& text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Same whole-string rule as ToInt. The finite check is needed because from_chars also reads "inf"
// and "nan", which would otherwise become picture sizes.
std::optional<float> ToFloat(const std::string& text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Stream formatting drops trailing zeros, so 1.5 gives "1.5" and 1.0 gives "1".
std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Takes six or eight digits without a leading '#'. The cast matters because isxdigit is undefined
// for negative char values, which bytes of non-ASCII text can be.
bool IsHexColour(const std::string& text) {
    if (text.size() != 6 && text.size() != 8) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The face the text module lays this text out with (the family first, then the game's defaults), so a
// second layout of the same text lands every glyph where the drawn one did.
const engine::FontFace& FaceFor(const std::string& family) {
    if (family.empty()) return engine::FontLibrary::Default();
    // A std::map does not move its nodes, so a reference returned earlier stays valid while chains
    // for further families are added. Entries are kept until the program ends.
    static std::map<std::string, engine::FontFace> faces;
    auto it = faces.find(family);
    if (it == faces.end()) {
        it =
            faces
                .emplace(family,
                         engine::FontLibrary::Chain({family, std::string(engine::FontLibrary::kDefaultFamily),
                                                     std::string(engine::FontLibrary::kFallbackFamily)}))
                .first;
    }
    return it->second;
}

// Links are found in a second layout where link k is coloured with this marker and nothing else is.
constexpr size_t kMaxLinks = 256;
// The link number sits in the green byte as two hex digits, so k must stay below kMaxLinks. For k
// = 26, 26 / 16 is 1 and 26 % 16 is 10, giving "031a0705".
std::string LinkMarker(size_t k) {
    static const char* kHex = "0123456789abcdef";
    return std::string("03") + kHex[k / 16] + kHex[k % 16] + "0705";
}
// Channels come back as floats from 0 to 1, so they are scaled to bytes and compared with a
// tolerance. It absorbs rounding but stays below 1, so links 26 and 27 cannot be confused.
bool IsLinkMarker(const engine::Color& c, size_t k) {
    const auto near = [](float value, float byte) { return std::fabs(value * 255.0f - byte) < 0.6f; };
    return near(c.r, 3.0f) && near(c.g, static_cast<float>(k)) && near(c.b, 7.0f) && near(c.a, 5.0f);
}

// The object a picture of `type` is made from. The templates are built here: an image for icons and
// faces, an image with a button for picture buttons, an invisible click area with a button for links.
engine::GameObject* MakePicture(TagType type, int32_t id) {
    using namespace engine;
    const std::string path = EmojiText::GetPrefabPath(type, id);
    // The object is named after the last part of the path: "Emoji/Face/Face_3" gives "Face_3".
    GameObject* go = GameObject::Create(path.substr(path.rfind('/') + 1));
    go->AddComponent<RectTransform>();
    switch (type) {
        case TagType::icon: {
            auto* image = go->AddComponent<Image>();
            image->SetRaycastTarget(false);
            break;
        }
        case TagType::emoji: {
            auto* image = go->AddComponent<Image>();
            image->SetRaycastTarget(false);
            // A face gets its sprite here, once, and CreateEmoji does not set it again. That is
            // why pooled faces are kept apart by id.
            std::shared_ptr<Sprite> face = Image::ResolveSprite(path);
            if (face == nullptr) {
                Log::Warning("EmojiText: no face sprite \"" + path + "\"; the face stays empty");
                // Zero alpha keeps an image without a sprite from showing as a blank box, while
                // the face still takes its place in the text.
                image->SetColor(Color{1.0f, 1.0f, 1.0f, 0.0f});
            }
            image->SetSprite(std::move(face));
            break;
        }
        case TagType::button:
            go->AddComponent<Image>();
            go->AddComponent<Button>();
            break;
        case TagType::hyperlink:
            go->AddComponent<DummyImage>();
            go->AddComponent<Button>();
            break;
    }
    return go;
}

// Builds the markup that reserves space: index 3, size 20 and ratio 1.5 give "<quad name=emoji@3
// size=20 width=1.5 />". OnPopulateMesh reads the index back out of the name.
std::string Room(int32_t index, int32_t size, float ratio) {
    return "<quad name=" + std::string(kRoomPrefix) + std::to_string(index) +
           " size=" + std::to_string(size) + " width=" + Number(ratio) + " />";
}

}  // namespace

// Fills in what follows from the tag and the font size alone; Parse adds the index, the length
// and, for pictures, the room markup. Nothing is returned for a tag that cannot be read, and Parse
// then shows it as written. Fields beyond those a type uses are ignored.
std::optional<TagData> TagData::Create(const std::string& inner, int32_t size) {
    const std::vector<std::string> fields = engine::Split(inner, ',');
    const std::optional<int32_t> type = ToInt(fields[0]);
    // The range is checked before the cast, so the switches over TagType meet only its four named
    // values.
    if (!type || *type < 1 || *type > 4 || fields.size() < 2) return std::nullopt;
    TagData tag;
    tag.Type = static_cast<TagType>(*type);
    tag.Size = size;
    const auto fontSize = static_cast<float>(size);
    switch (tag.Type) {
        case TagType::icon: {
            tag.strName = fields[1];
            // Without a third field the default scale applies: "1,coin" at font size 20 gives a
            // picture of 34 by 34.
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
            // At font size 20 a face is 30 by 30, while a button is 40 wide but only 20 high.
            tag.Width = (emoji ? EMOJI_SCALE : BUTTON_SCALE) * fontSize;
            tag.Height = emoji ? EMOJI_SCALE * fontSize : fontSize;
            break;
        }
        case TagType::hyperlink:
            // A colour the text module would not read would show its markup and move the link.
            if (fields.size() < 3 || !IsHexColour(fields[2])) return std::nullopt;
            tag.strName = fields[1];
            // "4,shop,ff0000" becomes "<color=#ff0000>shop</color>". Since fields are split at
            // commas, the link text itself cannot contain one. strName keeps the bare text for the
            // second layout in CalculateHyperlinkBounds.
            tag.PopulateText = "<color=#" + fields[2] + ">" + fields[1] + "</color>";
            break;
    }
    return tag;
}

// For icons the scaled size is cut to a whole number: scale 1.5 at font size 15 is 22.5 and gives
// 22. The other types use the plain font size.
int32_t TagData::TypeSize() const {
    return Type == TagType::icon ? static_cast<int32_t>(Scale * static_cast<float>(Size)) : Size;
}

// Half of what an icon exceeds its room by: scale 1.7 at size 20 is 34 wide in a room of 20, so
// the result is about 7. It has meaning for icons only, because the other types leave Scale at 0.
float TagData::TypeDeltaSize() const {
    return (std::fabs(Scale) / 2.0f - 0.5f) * static_cast<float>(Size);
}

// Lowers the picture by half its height beyond TypeSize, plus 2. At font size 20 a face drops by
// (30 - 20) * 0.5 + 2 = 7 and a button by 2. Width and Height must be set before this is called,
// which Create does.
void TagData::SetStartPosition(const engine::Vector3& p) {
    StartPosition =
        engine::Vector3{p.x, p.y - ((Height - static_cast<float>(TypeSize())) * 0.5f + 2.0f), p.z};
}

// outChars counts code points of the output, markup included, because tag indices refer to the
// placeholder text and not to the source. For "Hi <t=2,7>!" at size 20 the face starts at index 3,
// its room markup is 39 characters long, and the "!" lands at index 42.
std::string EmojiText::Parse(const std::string& text, int32_t fontSize, std::map<int32_t, TagData>& tags) {
    tags.clear();
    std::string out;
    int32_t outChars = 0;
    size_t at = 0;
    while (true) {
        const size_t open = text.find("<t=", at);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('>', open + 3);
        // When no complete tag follows, or at an empty "<t=>", the remainder is copied unchanged
        // and parsing ends.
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
            // The raw tag stays in the output, so its characters must be counted too, or the
            // indices of later tags would be off.
            outChars += static_cast<int32_t>(engine::CodePointCount(raw));
        } else {
            // This index is the map key, and for pictures it is also written into the room name,
            // so the two must agree. Placeholders are never empty, so indices keep rising and no
            // two tags share a key.
            tag->_startIndex = outChars;
            // An icon reserves one font size of width whatever its own scale is. A larger icon
            // reaches over its neighbours evenly, because CreateIcon shifts it by TypeDeltaSize.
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

// From here on GetText returns the placeholder text, so the source is kept in _lastText for a
// later parse at another font size.
void EmojiText::SetText(std::string text) {
    _lastText = std::move(text);
    _lastSize = FontSize();
    // A layout still waiting to be taken belongs to the old tags and must not place pictures for
    // the new ones.
    _dirty = false;
    Text::SetText(Parse(_lastText, _lastSize, _tagDict));
    // The new tags know no positions yet, even when the placeholder text is the same as before (faces or
    // buttons swapped for others): they are only found by a new layout.
    SetVerticesDirty();
    Refresh();
}

void EmojiText::Refresh() {
    // -1 means that nothing has been parsed yet. Room sizes are written into the placeholder text,
    // so a new font size needs a new parse. SetText calls back into Refresh, but it stores the new
    // size first, so the recursion ends there.
    if (_lastSize != -1 && _lastSize != FontSize()) {
        std::string text = _lastText;
        SetText(std::move(text));
        return;
    }
    if (!_dirty) return;
    _dirty = false;
    CreateTag();
}

// The first Refresh re-parses after a font size change, so that Mesh lays out current text. The
// second takes the layout Mesh may just have produced, which puts the pictures in place in the
// same update.
void EmojiText::Update() {
    Refresh();
    Mesh();
    Refresh();
}

void EmojiText::LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) {
    Text::LoadFields(fields, context);
    // At this point GetText still holds the source with its tags, and SetText replaces it with the
    // placeholder text.
    if (!GetText().empty()) SetText(GetText());
}

void EmojiText::OnPopulateMesh(std::vector<engine::UiQuad>& quads, const engine::Rect& rect) {
    Text::OnPopulateMesh(quads, rect);
    // Validity is earned anew in each layout: a tag whose room is absent from the result, for
    // instance because the text was cut off, stays invalid and gets no picture.
    for (auto& [index, tag] : _tagDict)
        tag.Valid = false;
    for (const engine::PlacedQuad& placed : CurrentLayout().quads) {
        if (!placed.name.starts_with(kRoomPrefix)) continue;
        // "emoji@3" leaves "3", the key in _tagDict. Names without a readable number or a matching
        // tag are skipped.
        const std::optional<int32_t> index = ToInt(placed.name.substr(kRoomPrefix.size()));
        if (!index) continue;
        auto it = _tagDict.find(*index);
        if (it == _tagDict.end()) continue;
        it->second.Valid = true;
        it->second.SetStartPosition(engine::Vector3{placed.rect.x, placed.rect.y, 0.0f});
    }
    CalculateHyperlinkBounds(rect.Size());
    // Even without tags: the pictures of an earlier text must go back to the pools.
    _dirty = true;
}

// Links have no named room, so their rectangles are found by colour. This replaces the old bounds
// and sets Valid for the links handled; OnPopulateMesh must have cleared Valid beforehand.
void EmojiText::CalculateHyperlinkBounds(const engine::Vector2& extents) {
    std::vector<TagData*> links;
    for (auto& [index, tag] : _tagDict) {
        if (tag.Type != TagType::hyperlink) continue;
        tag._boundList.clear();
        // Links beyond kMaxLinks get no marker, so they keep an empty bound list, stay invalid and
        // have no click area. The map order puts the links in text order, which the copying below
        // relies on.
        if (links.size() < kMaxLinks) links.push_back(&tag);
    }
    if (links.empty()) return;

    // The same text with each link in its own marker colour: colours do not move glyphs, so the marked
    // glyphs of the second layout are exactly the link's glyphs of the drawn one.
    const std::string& shown = GetText();
    std::string probe;
    size_t at = 0;
    for (size_t k = 0; k < links.size(); ++k) {
        // Tag positions are counted in code points but substr works in bytes, so both ends are
        // converted. They differ as soon as non-ASCII text precedes the link.
        const size_t begin = engine::ByteOffsetOfCodePoint(shown, static_cast<size_t>(links[k]->_startIndex));
        const size_t end = engine::ByteOffsetOfCodePoint(
            shown, static_cast<size_t>(links[k]->_startIndex) + static_cast<size_t>(links[k]->Length));
        probe += shown.substr(at, begin - at);
        // The link's whole markup is replaced, not just its colour: the first link "shop" becomes
        // "<color=#03000705>shop</color>". Text between links is copied unchanged, picture rooms
        // included.
        probe += "<color=#" + LinkMarker(k) + ">" + links[k]->strName + "</color>";
        at = end;
    }
    probe += shown.substr(at);

    // These settings must match those of the drawn text. A difference in size, alignment, wrapping
    // or extents would move glyphs or line breaks, and the click areas would miss the link.
    engine::TextSettings settings;
    settings.fontSize = FontSize();
    settings.color = GetColor();
    settings.alignment = Alignment();
    settings.richText = SupportRichText();
    settings.lineSpacing = LineSpacing();
    settings.horizontal = HorizontalOverflow();
    settings.vertical = VerticalOverflow();
    settings.bestFit = ResizeTextForBestFit();
    settings.minSize = ResizeTextMinSize();
    settings.maxSize = ResizeTextMaxSize();
    settings.bold = GetFontStyle() == FontStyle::Bold;
    settings.extents = extents;
    const engine::TextLayoutResult layout = engine::LayoutText(probe, settings, FaceFor(FontFamily()));

    constexpr float kLargest = std::numeric_limits<float>::max();
    for (size_t k = 0; k < links.size(); ++k) {
        TagData& tag = *links[k];
        bool started = false;
        engine::Vector4 box;
        // Holds the bottom edge of the link's previous glyph. With y pointing up, a glyph whose
        // top lies below that edge starts a new line. After a glyph from 40 to 56, one from 42 to
        // 54 widens the box, while one from 20 to 36 closes it and opens another.
        float lastLineMinY = kLargest;
        for (const engine::PlacedGlyph& glyph : layout.glyphs) {
            if (!IsLinkMarker(glyph.color, k)) continue;
            const engine::Vector4 b{glyph.rect.x, glyph.rect.y, glyph.rect.x + glyph.rect.width,
                                    glyph.rect.y + glyph.rect.height};
            if (!started) {
                box = b;
                started = true;
            } else if (lastLineMinY == kLargest || lastLineMinY <= b.w) {
                box = {std::min(box.x, b.x), std::min(box.y, b.y), std::max(box.z, b.z),
                       std::max(box.w, b.w)};
            } else {
                tag._boundList.push_back(box);
                box = b;
            }
            lastLineMinY = b.y;
        }
        // The loop stores a box only when the next line begins, so the last line is added here. A
        // link without glyphs in the layout gets no box and stays invalid.
        if (started) tag._boundList.push_back(box);
        tag.Valid = started;
    }
}

// --- pictures -----------------------------------------------------------------------------------------

void CacheItem::Attach(engine::Transform* parent) {
    engine::RectTransform* rect = RectTrans.Get();
    if (rect == nullptr) return;
    rect->SetParent(parent, true);
    // A reused object may come from another parent, so scale and rotation are reset. With the
    // pivot and both anchors at zero, the anchored position counts from the parent's lower-left
    // corner, the same origin the layout coordinates use.
    rect->SetLocalScale(engine::Vector3{1.0f, 1.0f, 1.0f});
    rect->SetLocalRotation(engine::Quaternion::Identity());
    rect->SetPivot(engine::Vector2::Zero());
    rect->SetAnchorMin(engine::Vector2::Zero());
    rect->SetAnchorMax(engine::Vector2::Zero());
}

// With no object, or one whose transform is not a RectTransform, RectTrans stays empty, Attach
// does nothing and Alive reports false.
void CacheItem::Init(engine::GameObject* go, engine::Transform* parent) {
    Go = engine::Ref<engine::GameObject>(go);
    RectTrans = engine::Ref<engine::RectTransform>(
        go != nullptr ? dynamic_cast<engine::RectTransform*>(go->GetTransform()) : nullptr);
    Attach(parent);
}

void CacheItem::InitFromPool(engine::Transform* parent) {
    Attach(parent);
}

void CacheItem::SetActive(bool active) {
    if (active) return;
    engine::RectTransform* rect = RectTrans.Get();
    if (rect == nullptr) return;
    rect->SetParent(PoolTransform(), false);
    rect->SetAnchoredPosition(engine::Vector2{HIDE_POSITION.x, HIDE_POSITION.y});
}

engine::Transform* CacheItem::PoolTransform() {
    // The reference is kept per item and comes back empty once the holder is gone, in which case
    // the holder is looked up or made again.
    if (engine::Transform* cached = _poolTransform.Get()) return cached;
    const std::string path = GetPoolPath();
    engine::GameObject* holder = engine::GameObject::Find(path);
    if (holder == nullptr) {
        // One holder per kind under one root "EmojiTextPool", outside every canvas; made on first need.
        const size_t slash = path.find('/');
        // "EmojiTextPool/Image" splits into the root "EmojiTextPool" and the child "Image". For a
        // path without a slash the root itself serves as holder.
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        if (root == nullptr) root = engine::GameObject::Create(path.substr(0, slash));
        holder = slash == std::string::npos
                     ? root
                     : engine::GameObject::Create(path.substr(slash + 1), root->GetTransform());
    }
    _poolTransform = engine::Ref<engine::Transform>(holder->GetTransform());
    return holder->GetTransform();
}

// Unlike the base version, this needs a real object, because its components are read straight
// away. GetFromPool passes the one MakePicture has just built.
void CacheImage::Init(engine::GameObject* go, engine::Transform* parent) {
    CacheItem::Init(go, parent);
    image = engine::Ref<engine::Image>(go->GetComponent<engine::Image>());
}

void CacheEmoji::SetActive(bool active) {
    CacheItem::SetActive(active);
    if (engine::GameObject* go = Go.Get()) go->SetActive(active);
}

void CacheEmoji::InitFromPool(engine::Transform* parent) {
    CacheItem::InitFromPool(parent);
    // Hiding a face switches its object off, so it has to be switched on again when reused. The
    // other kinds are only moved to their holder and need no such step.
    SetActive(true);
}

void CacheButton::Init(engine::GameObject* go, engine::Transform* parent) {
    CacheItem::Init(go, parent);
    image = engine::Ref<engine::Image>(go->GetComponent<engine::Image>());
    button = engine::Ref<engine::Button>(go->GetComponent<engine::Button>());
}

void CacheDummyImage::Init(engine::GameObject* go, engine::Transform* parent) {
    CacheItem::Init(go, parent);
    button = engine::Ref<engine::Button>(go->GetComponent<engine::Button>());
}

void DummyImage::OnPopulateMesh(std::vector<engine::UiQuad>& quads, const engine::Rect& /*rect*/) {
    quads.clear();
}

// --- the text's pictures ------------------------------------------------------------------------------

EmojiText::EmojiText(const EmojiText& other)
    : Text(other), _tagDict(other._tagDict), _lastText(other._lastText), _lastSize(other._lastSize) {}

// For faces the path is also the sprite's path. For the other types MakePicture uses just its last
// part, as the object's name.
std::string EmojiText::GetPrefabPath(TagType type, int32_t id) {
    switch (type) {
        case TagType::icon:
            return "Emoji/Prefab/Image";
        case TagType::emoji:
            return "Emoji/Face/Face_" + std::to_string(id);
        case TagType::button:
            return "Emoji/Prefab/Button";
        case TagType::hyperlink:
            return "Emoji/Prefab/DummyImage";
    }
    return {};
}

template <class T>
EmojiText::ShowList<T>& EmojiText::EnsureList(ShowList<T>& list) {
    // A list is borrowed when the first picture of its kind is shown and is kept until OnDestroy,
    // since CreateTag only empties it.
    if (list == nullptr) list = ListPool<std::shared_ptr<T>>::Get();
    return list;
}

namespace {

template <class T>
const std::vector<std::shared_ptr<T>>& OrEmpty(const std::shared_ptr<std::vector<std::shared_ptr<T>>>& list) {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::shared_ptr<T>> empty;
    return list != nullptr ? *list : empty;
}

}  // namespace

const std::vector<std::shared_ptr<CacheImage>>& EmojiText::ShownImages() const {
    return OrEmpty(_showImageList);
}
const std::vector<std::shared_ptr<CacheButton>>& EmojiText::ShownButtons() const {
    return OrEmpty(_showButtonList);
}
const std::vector<std::shared_ptr<CacheDummyImage>>& EmojiText::ShownLinkAreas() const {
    return OrEmpty(_showDummyImageList);
}
const std::vector<std::shared_ptr<CacheEmoji>>& EmojiText::ShownEmoji() const {
    return OrEmpty(_showEmojiList);
}

// Moving each pointer out leaves it null, so a repeated call releases nothing twice. ListPool
// clears the lists, which lets go of the items in them.
void EmojiText::OnDestroy() {
    // The pictures shown go with this text's object; only the lists go back.
    if (_showImageList) ListPool<std::shared_ptr<CacheImage>>::Release(std::move(_showImageList));
    if (_showButtonList) ListPool<std::shared_ptr<CacheButton>>::Release(std::move(_showButtonList));
    if (_showDummyImageList)
        ListPool<std::shared_ptr<CacheDummyImage>>::Release(std::move(_showDummyImageList));
    if (_showEmojiList) ListPool<std::shared_ptr<CacheEmoji>>::Release(std::move(_showEmojiList));
}

// Returned pictures stay in the text's object for now. GetFromPool can then take them straight
// back, and HideUnuse moves away only those left over. Items whose scene object has died are not
// pooled and are let go by the clear.
template <class T>
void EmojiText::PushListToPool(ShowList<T>& show, std::vector<std::shared_ptr<T>>& pool) {
    if (show == nullptr) return;
    for (std::shared_ptr<T>& item : *show) {
        if (!item->Alive()) continue;
        item->Used = false;
        pool.push_back(std::move(item));
    }
    show->clear();
}

void EmojiText::PushEmojiToPool() {
    if (_showEmojiList == nullptr) return;
    for (std::shared_ptr<CacheEmoji>& item : *_showEmojiList) {
        if (!item->Alive()) continue;
        // Faces go back to the list of their own id, because their sprite is fixed when they are
        // made. The list is created when the first face of that id returns.
        auto& list = _emojiDict[item->Key];
        if (list == nullptr) list = ListPool<std::shared_ptr<CacheEmoji>>::Get();
        item->Used = false;
        list->push_back(std::move(item));
    }
    _showEmojiList->clear();
}

// Takes a live picture from the pool or builds one, then marks it Used and makes it a child of
// this text. Size and position are left to the caller. A null pool, as for a face id not pooled
// before, leads straight to a new picture.
template <class T>
std::shared_ptr<T> EmojiText::GetFromPool(std::vector<std::shared_ptr<T>>* pool, const TagData& tag) {
    if (pool != nullptr) {
        // From the end: the picture returned last is taken first.
        for (size_t i = pool->size(); i-- > 0;) {
            // A copy of the pointer, so that the item outlives its removal from the pool. Going
            // backwards also means an erase does not shift entries still to be visited.
            std::shared_ptr<T> item = (*pool)[i];
            if (!item->Alive()) {
                pool->erase(pool->begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (item->Used) continue;
            item->Used = true;
            item->InitFromPool(GetTransform());
            pool->erase(pool->begin() + static_cast<std::ptrdiff_t>(i));
            return item;
        }
    }
    auto item = std::make_shared<T>();
    item->Init(MakePicture(tag.Type, tag.Id), GetTransform());
    item->Used = true;
    item->SetActive(true);
    return item;
}

// Runs after the new pictures are placed, so what is still pooled is not needed by this text. Dead
// items are dropped first, for example those destroyed together with another text. Pictures
// already parked are put under their holder again.
template <class T>
void EmojiText::HideUnuse(std::vector<std::shared_ptr<T>>& pool) {
    std::erase_if(pool, [](const std::shared_ptr<T>& item) { return !item->Alive(); });
    for (const std::shared_ptr<T>& item : pool) {
        if (!item->Used) item->SetActive(false);
    }
}

void EmojiText::HideUnuseEmoji() {
    for (auto& [key, list] : _emojiDict) {
        if (list != nullptr) HideUnuse(*list);
    }
}

// The order matters: old pictures are returned first, so the same objects can serve the new tags,
// and leftovers are hidden last. Going from three icons to two, three return, two are taken back
// and one moves to the holder.
void EmojiText::CreateTag() {
    PushListToPool(_showImageList, _imagePoolList);
    PushListToPool(_showButtonList, _buttonPoolList);
    PushListToPool(_showDummyImageList, _dummyImagePoolList);
    PushEmojiToPool();
    for (const auto& [index, tag] : _tagDict) {
        if (!tag.Valid) continue;
        switch (tag.Type) {
            case TagType::icon:
                CreateIcon(tag);
                break;
            case TagType::emoji:
                CreateEmoji(tag);
                break;
            case TagType::button:
                CreateButton(tag);
                break;
            case TagType::hyperlink:
                CreateHyperlink(tag);
                break;
        }
    }
    HideUnuse(_imagePoolList);
    HideUnuse(_buttonPoolList);
    HideUnuse(_dummyImagePoolList);
    HideUnuseEmoji();
}

void EmojiText::CreateIcon(const TagData& tag) {
    std::shared_ptr<CacheImage> item = GetFromPool(&_imagePoolList, tag);
    // The pool mixes icons of different names, so the sprite is set on each use.
    if (engine::Image* image = item->image.Get())
        image->SetSprite(EmojiSpriteManger::m_Instance()->GetSprite(tag.strName));
    const float delta = tag.TypeDeltaSize();
    item->RectTrans->SetSizeDelta({tag.Width, tag.Height});
    // With font size 20, scale 1.7 and a room at (50, 10), StartPosition is (50, 8) and the icon
    // lands at about (43, 1), centred across its room.
    item->RectTrans->SetAnchoredPosition({tag.StartPosition.x - delta, tag.StartPosition.y - delta});
    EnsureList(_showImageList)->push_back(std::move(item));
}

void EmojiText::CreateEmoji(const TagData& tag) {
    // find is used so that a lookup for a new id does not leave an empty entry in the shared map.
    auto it = _emojiDict.find(tag.Id);
    std::shared_ptr<CacheEmoji> item = GetFromPool(it != _emojiDict.end() ? it->second.get() : nullptr, tag);
    // PushEmojiToPool reads this key later, so a newly made face must carry it too.
    item->Key = tag.Id;
    item->RectTrans->SetSizeDelta({tag.Width, tag.Height});
    item->RectTrans->SetAnchoredPosition({tag.StartPosition.x, tag.StartPosition.y});
    EnsureList(_showEmojiList)->push_back(std::move(item));
}

void EmojiText::CreateButton(const TagData& tag) {
    std::shared_ptr<CacheButton> item = GetFromPool(&_buttonPoolList, tag);
    if (engine::Button* button = item->button.Get()) {
        // A reused button still has the listener of its former tag, which would fire along with
        // the new one.
        button->onClick.Clear();
        // The id is copied because the listener can outlive the tag, which the next parse removes
        // from _tagDict.
        const int32_t id = tag.Id;
        button->onClick.Add([id] { engine::Log::Error("OnClick:" + std::to_string(id)); });
    }
    if (engine::Image* image = item->image.Get())
        image->SetSprite(engine::Image::ResolveSprite("Emoji/Button/" + std::to_string(tag.Id)));
    item->RectTrans->SetSizeDelta({tag.Width, tag.Height});
    item->RectTrans->SetAnchoredPosition({tag.StartPosition.x, tag.StartPosition.y});
    EnsureList(_showButtonList)->push_back(std::move(item));
}

void EmojiText::CreateHyperlink(const TagData& tag) {
    // A link broken over two lines gets two areas with the same action. Bounds are already in the
    // text's box space, so StartPosition plays no part: (10, 40, 58, 56) gives an area of 48 by 16
    // at (10, 40).
    for (const engine::Vector4& bound : tag._boundList) {
        std::shared_ptr<CacheDummyImage> item = GetFromPool(&_dummyImagePoolList, tag);
        if (engine::Button* button = item->button.Get()) {
            button->onClick.Clear();
            // The copy includes the colour markup, so that is what the click logs.
            const std::string text = tag.PopulateText;
            button->onClick.Add([text] { engine::Log::Error("OnHyperlinkClick:" + text); });
        }
        item->RectTrans->SetSizeDelta({bound.z - bound.x, bound.w - bound.y});
        item->RectTrans->SetAnchoredPosition({bound.x, bound.y});
        EnsureList(_showDummyImageList)->push_back(std::move(item));
    }
}

}  // namespace EmojiText
