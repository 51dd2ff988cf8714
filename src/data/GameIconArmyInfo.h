#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "battle/ModeLogicManager.h"

// One unit description row of the recruit bar: three "label:value" texts of an army type at a level
// step, built from the configuration text "GameIconArmyConfig".
class GameIconArmyInfo {
public:
    GameIconArmyInfo(std::string des0, std::string des1, std::string des2, ::ArmyType type, int32_t levelId)
        : armyType_(type),
          levelId_(levelId),
          des0_(std::move(des0)),
          des1_(std::move(des1)),
          des2_(std::move(des2)) {}

    ::ArmyType ArmyType() const { return armyType_; }
    void ArmyType(::ArmyType value) { armyType_ = value; }
    int32_t LevelId() const { return levelId_; }
    void LevelId(int32_t value) { levelId_ = value; }
    const std::string& Des0() const { return des0_; }
    void Des0(std::string value) { des0_ = std::move(value); }
    const std::string& Des1() const { return des1_; }
    void Des1(std::string value) { des1_ = std::move(value); }
    const std::string& Des2() const { return des2_; }
    void Des2(std::string value) { des2_ = std::move(value); }

private:
    ::ArmyType armyType_;
    int32_t levelId_;
    std::string des0_;
    std::string des1_;
    std::string des2_;
};
