/*
 * Runs one bubble from showing to hiding. Show stores the unit, clears the stacking offset, fills
 * the text and schedules the hide, while Update moves the bubble after its unit. Beside other
 * bubbles it stays switched off until Place has compared rectangles and lifted it. The lift is
 * stored in mOffset, because FollowPlayer recomputes the position from the unit and would
 * otherwise undo it.
 */
#include "battle/interface/GameChatSoloItem.h"

#include <cmath>

#include "battle/interface/ChatInfoManager.h"
#include "battle/units/PlayBase.h"
#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/CoroutineHelper.h"
#include "framework/EmojiText.h"
#include "framework/Global.h"

using namespace engine;

namespace {

constexpr float kFollowHeight = 100.0f;
constexpr float kPlaceDelay = 0.1f;
constexpr float kShowSeconds = 5.0f;
// Impatient click lines from this many clicks on.
constexpr int32_t kImpatientClicks = 5;

const char* EmojiOf(ArmyType type) {
    switch (type) {
        case ArmyType::eArmySword_1:
            return "em1";
        case ArmyType::eArmyShooter_2:
            return "em5";
        case ArmyType::eArmyMaster_3:
            return "em7";
        case ArmyType::eArmyMill_4:
            return "em2";
        default:
            return nullptr;
    }
}

}  // namespace

PlayBase* GameChatSoloItem::FollowedUnit() const {
    // The locked pointer lasts only for this expression, so the result doesn't keep the unit
    // alive: use it at once and don't store it. An expired or empty reference gives null.
    return static_cast<PlayBase*>(playBase_.lock().get());
}

EmojiText::EmojiText* GameChatSoloItem::Chat() {
    // The component is looked up once and cached. A failed lookup leaves chat_ empty, so the next
    // call tries again and callers must check for null.
    if (!chat_) {
        if (Transform* text = GetTransform()->Find("Text"))
            chat_ = Ref<EmojiText::EmojiText>(text->GetGameObject()->GetComponent<EmojiText::EmojiText>());
    }
    return chat_.Get();
}

RectTransform* GameChatSoloItem::Pos() {
    if (!pos_) pos_ = Ref<RectTransform>(dynamic_cast<RectTransform*>(GetTransform()));
    return pos_.Get();
}

void GameChatSoloItem::ShowSoundChat(PlayBase* unit, const Others& others) {
    // Show calls this after setting playBase_, which UpdateSoundChatImg needs to read the army
    // type. The returned string is not used.
    Show(unit, others, [this] {
        UpdateSoundChatImg();
        return std::string();
    });
}

void GameChatSoloItem::ShowSoloChat(PlayBase* unit, SoloChatType kind, const Others& others) {
    Show(unit, others, [this, kind] {
        const std::string line = GetSoloChat(kind);
        if (EmojiText::EmojiText* text = Chat()) text->SetText(line);
        return line;
    });
}

void GameChatSoloItem::Show(PlayBase* unit, const Others& others, const std::function<std::string()>& text) {
    mIsShow = true;
    if (others.empty()) {
        GetGameObject()->SetActive(true);
    } else {
        mCurShowOtherSolo = others;
        // Kept off until Place has run, so the bubble isn't seen jumping from its unit to its
        // stacked height.
        GetGameObject()->SetActive(false);
        const Ref<GameChatSoloItem> self(this);
        CoroutineHelper::Instance()->DelayRunByTime(kPlaceDelay, [self] {
            if (self) self->Place();
        });
    }
    // A weak reference, so a bubble doesn't prolong its unit's life. With a null unit it is empty
    // and FollowPlayer leaves the position alone.
    playBase_ = unit != nullptr ? unit->weak_from_this() : std::weak_ptr<Character>();
    // The lift of an earlier showing must go before FollowPlayer below, or the bubble would start
    // at its old stacked height.
    mOffset = Vector2{};
    text();
    FollowPlayer();
    // Not cancelled by a close or a later showing: an earlier showing's end may hide a later one.
    const Ref<GameChatSoloItem> self(this);
    CoroutineHelper::Instance()->DelayRunByTime(kShowSeconds, [self] {
        if (self) self->HideItem();
    });
}

void GameChatSoloItem::HideItem() {
    playBase_.reset();
    GetGameObject()->SetActive(false);
    mIsShow = false;
}

void GameChatSoloItem::FollowPlayer() {
    // With the unit at canvas height 200 and a lift of 30, the bubble goes to 200 + 100 + 30 =
    // 330. Once the unit is gone the bubble stays where it last was until it is hidden.
    PlayBase* unit = FollowedUnit();
    RectTransform* rect = Pos();
    if (unit == nullptr || rect == nullptr) return;
    const Vector2 at = Global::ShowPos2DUI(unit->GetPos());
    rect->SetAnchoredPosition({at.x + mOffset.x, at.y + kFollowHeight + mOffset.y});
}

void GameChatSoloItem::Update() {
    FollowPlayer();
}

void GameChatSoloItem::UpdateSoundChatImg() {
    PlayBase* unit = FollowedUnit();
    const char* emoji = unit != nullptr ? EmojiOf(unit->type) : nullptr;
    if (emoji == nullptr) return;
    const std::string tag = GetSoundChat(emoji);
    if (EmojiText::EmojiText* text = Chat()) text->SetText(" " + tag + "    " + tag + "    " + tag + " ");
}

std::string GameChatSoloItem::GetSoundChat(const std::string& name) const {
    return "<t=1," + name + "," + ToText(mSoundSize) + ">";
}

std::string GameChatSoloItem::GetSoloChat(SoloChatType kind) {
    ChatInfoManager* chat = ChatInfoManager::m_Instance();
    switch (kind) {
        case SoloChatType::SoloAttack:
            return chat->GetSoloAttack().Chat;
        case SoloChatType::SoloDef:
            return chat->GetSoloDef().Chat;
        case SoloChatType::SoloIdle:
            return chat->GetSoloIdle().Chat;
        case SoloChatType::RunAway:
            return chat->GetRunAway().Chat;
        case SoloChatType::Win:
            return chat->GetWin().Chat;
        case SoloChatType::Click:
            return GetClickSoloChat();
    }
    return {};
}

std::string GameChatSoloItem::GetClickSoloChat() {
    PlayBase* unit = FollowedUnit();
    if (unit == nullptr) return {};
    // The fourth click still gives a normal line, the fifth an impatient one. The conditionals
    // below call just one of the two getters, so the other set of lines isn't touched.
    isNormal = ModeLogicManager::clickNum < kImpatientClicks;
    ChatInfoManager* chat = ChatInfoManager::m_Instance();
    switch (unit->type) {
        case ArmyType::eArmyMaster_3:
            return (isNormal ? chat->GetMasterNormal() : chat->GetMasterImpatient()).Chat;
        case ArmyType::eArmyMill_4:
            return (isNormal ? chat->GetMillNormal() : chat->GetMillImpatient()).Chat;
        case ArmyType::eArmyShooter_2:
            return (isNormal ? chat->GetShooterNormal() : chat->GetShooterImpatient()).Chat;
        case ArmyType::eArmySword_1:
            return (isNormal ? chat->GetSwordNormal() : chat->GetSwordImpatient()).Chat;
        default:
            return {};
    }
}

bool GameChatSoloItem::JudgeRectangleIntersect(float x1, float y1, float x2, float y2, float x3, float y3,
                                               float x4, float y4) {
    // Compares centre distances with half sizes; the corner sums are twice the centres, hence the
    // halving. Spans 0 to 10 and 10 to 20 have centres 10 apart and half widths adding up to 10,
    // so they touch and count as overlapping. The absolute sizes let the corners come in either
    // order.
    const float centreDx = std::abs((x1 + x2) - (x3 + x4)) / 2.0f;
    const float centreDy = std::abs((y1 + y2) - (y3 + y4)) / 2.0f;
    const float halfWidths = (std::abs(x2 - x1) + std::abs(x4 - x3)) / 2.0f;
    const float halfHeights = (std::abs(y2 - y1) + std::abs(y4 - y3)) / 2.0f;
    return centreDx <= halfWidths && centreDy <= halfHeights;
}

bool GameChatSoloItem::FixedItemPos(GameChatSoloItem& a, GameChatSoloItem& b) {
    RectTransform* ra = a.Pos();
    RectTransform* rb = b.Pos();
    // Without both rectangles there is nothing to compare, and the pair counts as not overlapping.
    if (ra == nullptr || rb == nullptr) return false;
    const Vector2 pa = ra->AnchoredPosition();
    const Vector2 pb = rb->AnchoredPosition();
    const Rect sa = ra->GetRect();
    const Rect sb = rb->GetRect();
    // The corners are half a size either side of the anchored position, which takes that position
    // as the bubble's centre and both bubbles as placed in the same space.
    return JudgeRectangleIntersect(pa.x - sa.width / 2, pa.y - sa.height / 2, pa.x + sa.width / 2,
                                   pa.y + sa.height / 2, pb.x - sb.width / 2, pb.y - sb.height / 2,
                                   pb.x + sb.width / 2, pb.y + sb.height / 2);
}

void GameChatSoloItem::fixedPosByPlayer(GameChatSoloItem& a, GameChatSoloItem& b) {
    RectTransform* ra = a.Pos();
    RectTransform* rb = b.Pos();
    if (ra == nullptr || rb == nullptr) return;
    const Vector2 pa = ra->AnchoredPosition();
    const Vector2 pb = rb->AnchoredPosition();
    // With a at 300, both 40 high and lineSpace 10, b goes to 300 + 20 + 20 + 10 = 350. If b stood
    // at 320, its offset grows by 30, so the next FollowPlayer gives 350 again for a unit that
    // hasn't moved.
    const float y = pa.y + ra->GetRect().height / 2 + rb->GetRect().height / 2 + lineSpace;
    b.mOffset.y += y - pb.y;
    rb->SetAnchoredPosition({pb.x, y});
}

float GameChatSoloItem::Top() {
    RectTransform* rect = Pos();
    if (rect == nullptr) return 0.0f;
    return rect->AnchoredPosition().y + rect->GetRect().height / 2 + mOffset.y;
}

void GameChatSoloItem::Place() {
    // The list is static and shared by all bubbles, so it holds only the latest Place's hits and
    // must be cleared first.
    mHaveColliderList.clear();
    // Bubbles that no longer exist are dropped before indexing, so the stored hits are positions
    // in this local list and not in mCurShowOtherSolo.
    Others others;
    for (const Ref<GameChatSoloItem>& other : mCurShowOtherSolo)
        if (other) others.push_back(other);
    for (size_t i = 0; i < others.size(); ++i) {
        if (FixedItemPos(*others[i], *this)) mHaveColliderList.push_back(static_cast<int32_t>(i));
    }
    // With several hits, clearing the highest one is taken to clear the lower ones too, so the
    // bubble is moved once.
    if (mHaveColliderList.size() >= 2) {
        GameChatSoloItem* highest = others[static_cast<size_t>(mHaveColliderList[0])].Get();
        for (size_t k = 1; k < mHaveColliderList.size(); ++k) {
            GameChatSoloItem* candidate = others[static_cast<size_t>(mHaveColliderList[k])].Get();
            if (candidate->Top() > highest->Top()) highest = candidate;
        }
        fixedPosByPlayer(*highest, *this);
    } else if (mHaveColliderList.size() == 1) {
        const size_t hit = static_cast<size_t>(mHaveColliderList[0]);
        fixedPosByPlayer(*others[hit], *this);
        // The lift over the first bubble may push this one into the other, which was free before,
        // so that one is tested again. With two entries 1 - hit is the other index: hit 0 gives 1,
        // hit 1 gives 0.
        if (others.size() == 2) {
            GameChatSoloItem& rest = *others[1 - hit];
            if (FixedItemPos(rest, *this)) fixedPosByPlayer(rest, *this);
        }
    }
    GetGameObject()->SetActive(true);
}
