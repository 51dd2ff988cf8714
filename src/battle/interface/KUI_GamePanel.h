#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "engine/core/Vector3.h"
#include "framework/UIBase.h"

// The battle HUD, opened by the name "KUI_GamePanel". So far it shows the battle gold and keeps what the
// battle reports to it: the production-buff switches, the floating numbers and the enemy stat tables.
class KUI_GamePanel : public UIBase {
public:
    static constexpr std::array kWidgetPaths{"Top", "Top/Img_gold", "Top/Txt_GoldCount"};

    // One floating number the battle asked for.
    struct FlyTxt {
        engine::Vector3 position;
        int32_t num = 0;
        FlyTxtType type = FlyTxtType::eAddGold;
    };

    // The HUD, open or kept hidden; null while it was never made.
    static KUI_GamePanel* Current();

    void Init() override;

    // Every recruit card to the production buff's double speed, and back.
    void StartBuff() { ++startBuffCalls; }
    void ResetBuff() { ++resetBuffCalls; }
    void StartFlyTxt(const engine::Vector3& position, int32_t num, FlyTxtType type);
    // Shows the battle gold; isPlayAnim would count up to it.
    void UpdateTxt_GoldCount(int32_t GoldCount, bool isPlayAnim);

    // Seconds of the running battle, and the super-soldier rewards taken in it.
    float mGameTime = 0.0f;
    int32_t SuperSoliderTimes = 0;
    // The chosen skin per army type for the current battle.
    std::array<int32_t, 4> mCurArmyLevel{};
    bool mCurSpeedUp = false;
    float mAddSpeed = 1.0f;
    // Levels up to this one are the in-battle soft-tutorial levels.
    static constexpr int32_t mGameTutorialLevel = 10;

    // The enemy stat tables: slot 0 the swords (and miners), 1 the shooters, 2 the mages.
    std::array<int32_t, 3> mMonsterAttack{};
    std::array<int32_t, 3> mMonsterHp{};
    std::array<float, 3> mMonsterAttackSpeed{};
    std::array<float, 3> mMonsterMoveSpeed{};

    int32_t startBuffCalls = 0;
    int32_t resetBuffCalls = 0;
    std::vector<FlyTxt> flyTxts;
    // The gold last shown.
    int32_t shownGold = 0;
};
