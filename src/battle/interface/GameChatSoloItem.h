#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Script.h"

namespace EmojiText {
class EmojiText;
}
namespace engine {
class RectTransform;
}
class Character;
class PlayBase;

// One bubble over a soldier, a speech bubble or an emoji bubble alike: it follows its unit on the canvas,
// 100 above the unit's screen point, moved further up out of the way of the bubbles already showing, and
// hides itself 5 s after each showing.
class GameChatSoloItem : public engine::Script {
    LANEKEEP_COMPONENT(GameChatSoloItem)

public:
    using Others = std::vector<engine::Ref<GameChatSoloItem>>;

    // Shows the three emoji of `unit`'s army type over it.
    void ShowSoundChat(PlayBase* unit, const Others& others);
    // Shows `unit`'s next line of `kind` over it.
    void ShowSoloChat(PlayBase* unit, SoloChatType kind, const Others& others);
    // Stops following, switches off and counts as not showing.
    void HideItem();
    // Puts the bubble over its unit (plus its stacking offset).
    void FollowPlayer();
    void Update() override;

    // The emoji text of the followed unit's army type, set on the bubble's text; a unit of another type
    // leaves the text as it was.
    void UpdateSoundChatImg();
    // The rich text's icon tag of the emoji `name` at mSoundSize times the font size.
    std::string GetSoundChat(const std::string& name) const;
    // The next line of `kind` (a click line by the followed unit's type and the click count).
    std::string GetSoloChat(SoloChatType kind);
    std::string GetClickSoloChat();

    // Whether bubbles a and b overlap (touching counts), each a rectangle of its own size about its
    // position.
    static bool FixedItemPos(GameChatSoloItem& a, GameChatSoloItem& b);
    // Puts bubble b just above bubble a (lineSpace between), keeping the height in b's offset.
    static void fixedPosByPlayer(GameChatSoloItem& a, GameChatSoloItem& b);
    // Whether the rectangles (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4), given by opposite corners,
    // overlap or touch.
    static bool JudgeRectangleIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                        float y4);

    // The unit followed; none while hidden.
    PlayBase* FollowedUnit() const;
    EmojiText::EmojiText* Chat();
    engine::RectTransform* Pos();

    bool mIsShow = false;
    engine::Vector2 mOffset;
    Others mCurShowOtherSolo;
    float mSoundSize = 2.0f;
    bool isNormal = true;

    static inline float lineSpace = 10.0f;
    static inline std::vector<int32_t> mHaveColliderList;

private:
    void Show(PlayBase* unit, const Others& others, const std::function<std::string()>& text);
    // 0.1 s after a showing beside others: stacks the bubble above those it overlaps, then shows it.
    void Place();
    // The top of the bubble as it stands over its unit.
    float Top();

    std::weak_ptr<Character> playBase_;
    engine::Ref<EmojiText::EmojiText> chat_;
    engine::Ref<engine::RectTransform> pos_;
};
