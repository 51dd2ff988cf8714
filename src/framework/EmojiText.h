#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
    // Links only: one rectangle (min x, min y, max x, max y, box space) per laid-out line of the link.
    std::vector<engine::Vector4> _boundList;
};

// A picture object lent to a text: a scene object that sits in the text while used and under the holder
// of its kind ("EmojiTextPool/...", a root outside every canvas, so it draws nothing) while pooled.
class CacheItem {
public:
    static inline const engine::Vector3 HIDE_POSITION{0.0f, 0.0f, 0.0f};

    virtual ~CacheItem() = default;

    // Takes the new object `go` and puts it in `parent` at the lower-left corner.
    virtual void Init(engine::GameObject* go, engine::Transform* parent);
    virtual std::string GetPoolPath() const { return {}; }
    // Hiding moves the object under its holder; showing does nothing here.
    virtual void SetActive(bool active);
    // Puts a pooled object back in `parent` at the lower-left corner.
    virtual void InitFromPool(engine::Transform* parent);

    // False once the scene object died (its text or holder was destroyed): such an item is dropped.
    bool Alive() const { return static_cast<bool>(Go) && static_cast<bool>(RectTrans); }

    bool Used = false;
    engine::Ref<engine::GameObject> Go;
    engine::Ref<engine::RectTransform> RectTrans;

protected:
    void Attach(engine::Transform* parent);
    engine::Transform* PoolTransform();

    engine::Ref<engine::Transform> _poolTransform;
};

class CacheImage : public CacheItem {
public:
    void Init(engine::GameObject* go, engine::Transform* parent) override;
    std::string GetPoolPath() const override { return "EmojiTextPool/Image"; }

    engine::Ref<engine::Image> image;
};

class CacheEmoji : public CacheItem {
public:
    std::string GetPoolPath() const override { return "EmojiTextPool/Emoji"; }
    // Faces also switch their object on and off (a face may animate).
    void SetActive(bool active) override;
    void InitFromPool(engine::Transform* parent) override;

    int32_t Key = 0;
};

class CacheButton : public CacheItem {
public:
    void Init(engine::GameObject* go, engine::Transform* parent) override;
    std::string GetPoolPath() const override { return "EmojiTextPool/Button"; }

    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button;
};

class CacheDummyImage : public CacheItem {
public:
    void Init(engine::GameObject* go, engine::Transform* parent) override;
    std::string GetPoolPath() const override { return "EmojiTextPool/DummyImage"; }

    engine::Ref<engine::Button> button;
};

// A graphic that draws nothing but still takes clicks: the clickable area over a link's text.
class DummyImage : public engine::Graphic {
    LANEKEEP_COMPONENT(DummyImage)

protected:
    void OnPopulateMesh(std::vector<engine::UiQuad>& quads, const engine::Rect& rect) override;
};

// Reusable objects: Get pops one (or makes one, counted in countAll), Release pushes it back.
template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    ObjectPool(Action actionOnGet, Action actionOnRelease)
        : actionOnGet_(std::move(actionOnGet)), actionOnRelease_(std::move(actionOnRelease)) {}

    int32_t countAll = 0;
    int32_t countInactive() const { return static_cast<int32_t>(stack_.size()); }
    int32_t countActive() const { return countAll - countInactive(); }

    std::shared_ptr<T> Get() {
        std::shared_ptr<T> element;
        if (stack_.empty()) {
            element = std::make_shared<T>();
            ++countAll;
        } else {
            element = std::move(stack_.back());
            stack_.pop_back();
        }
        if (actionOnGet_) actionOnGet_(*element);
        return element;
    }

    void Release(std::shared_ptr<T> element) {
        if (element == nullptr) return;
        if (!stack_.empty() && stack_.back() == element)
            engine::Log::Error("Internal error. Trying to destroy object that is already released to pool.");
        if (actionOnRelease_) actionOnRelease_(*element);
        stack_.push_back(std::move(element));
    }

private:
    std::vector<std::shared_ptr<T>> stack_;
    Action actionOnGet_;
    Action actionOnRelease_;
};

// Lists handed out cleared and taken back cleared, shared by every emoji text.
template <class T>
class ListPool {
public:
    using List = std::vector<T>;

    static std::shared_ptr<List> Get() { return Pool().Get(); }
    static void Release(std::shared_ptr<List> list) { Pool().Release(std::move(list)); }
    static ObjectPool<List>& Pool() {
        static ObjectPool<List> pool(nullptr, [](List& l) { l.clear(); });
        return pool;
    }
};

// A text that understands the inline tag <t=type,...>: each tag becomes a placeholder room of the text
// module (or, for a link, coloured text), and after each layout the component finds where every room
// landed; at the next Refresh it puts a picture object there: an icon image (sprite from
// EmojiSpriteManger), a face, a picture button, or one click area per line of a link. Picture objects
// are shared by every emoji text through static pools and are hidden, never destroyed, when a text no
// longer needs them.
class EmojiText : public engine::Text {
    LANEKEEP_COMPONENT(EmojiText)

public:
    EmojiText() = default;
    // A copy shares no pictures with the original: it makes its own at its first layout.
    EmojiText(const EmojiText& other);

    // Parses the tags and hands the placeholder text to the text below.
    void SetText(std::string text);
    const std::string& LastText() const { return _lastText; }
    // The parsed tags by the index of their placeholder's first character in the laid-out text.
    const std::map<int32_t, TagData>& Tags() const { return _tagDict; }

    // Re-parses when the font size changed since the last parse; otherwise takes a waiting layout.
    void Refresh();
    // Refresh, with the layout brought up to date first: nothing draws in a headless run, so the mesh
    // would otherwise never be rebuilt and the pictures never placed.
    void Update() override;
    void OnDestroy() override;

    // The template path of the pictures of `type` ("" for a type without one).
    static std::string GetPrefabPath(TagType type, int32_t id = 0);

    // The pictures this text shows (empty lists before the first one).
    const std::vector<std::shared_ptr<CacheImage>>& ShownImages() const;
    const std::vector<std::shared_ptr<CacheButton>>& ShownButtons() const;
    const std::vector<std::shared_ptr<CacheDummyImage>>& ShownLinkAreas() const;
    const std::vector<std::shared_ptr<CacheEmoji>>& ShownEmoji() const;

    // The shared pools: pictures returned by their texts, free unless Used.
    static inline std::vector<std::shared_ptr<CacheImage>> _imagePoolList;
    static inline std::vector<std::shared_ptr<CacheButton>> _buttonPoolList;
    static inline std::vector<std::shared_ptr<CacheDummyImage>> _dummyImagePoolList;
    static inline std::map<int32_t, std::shared_ptr<std::vector<std::shared_ptr<CacheEmoji>>>> _emojiDict;
    static inline const engine::Vector2 _one{1.0f, 1.0f};

    // The placeholder text of `text` at `fontSize`, filling `tags`. Malformed tags are logged and shown
    // as they were written.
    static std::string Parse(const std::string& text, int32_t fontSize, std::map<int32_t, TagData>& tags);

    // The text's fields; a text read from a file is parsed like one set by code.
    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

protected:
    void OnPopulateMesh(std::vector<engine::UiQuad>& quads, const engine::Rect& rect) override;

private:
    template <class T>
    using ShowList = std::shared_ptr<std::vector<std::shared_ptr<T>>>;

    void CreateTag();
    void CreateIcon(const TagData& tag);
    void CreateEmoji(const TagData& tag);
    void CreateButton(const TagData& tag);
    void CreateHyperlink(const TagData& tag);
    template <class T>
    std::shared_ptr<T> GetFromPool(std::vector<std::shared_ptr<T>>* pool, const TagData& tag);
    template <class T>
    void PushListToPool(ShowList<T>& show, std::vector<std::shared_ptr<T>>& pool);
    void PushEmojiToPool();
    template <class T>
    static void HideUnuse(std::vector<std::shared_ptr<T>>& pool);
    static void HideUnuseEmoji();
    // Finds the rectangles of every link of `_tagDict` in the laid-out text.
    void CalculateHyperlinkBounds(const engine::Vector2& extents);
    template <class T>
    static ShowList<T>& EnsureList(ShowList<T>& list);

    ShowList<CacheImage> _showImageList;
    ShowList<CacheButton> _showButtonList;
    ShowList<CacheDummyImage> _showDummyImageList;
    ShowList<CacheEmoji> _showEmojiList;
    const engine::Vector2 _zero{0.0f, 0.0f};
    std::map<int32_t, TagData> _tagDict;
    bool _dirty = false;
    std::string _lastText;
    int32_t _lastSize = -1;
};

}  // namespace EmojiText
