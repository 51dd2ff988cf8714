#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Coroutine.h"
#include "framework/BaseManager.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class MonterBase;
class PlayBase;
enum class EndBoxType : int32_t;

// Battle support: the formation slots of both sides, the animator flags every unit uses and the one-flag
// animation switch, the battlefield's depth constants, the arrow-tower formulas of both sides, the
// mercenary mission tables and the results screen's chest defaults.
class GameManager : public BaseManager<GameManager> {
public:
    using TierTable = std::array<int32_t, 3>;

    // Attack and HP of the player's arrow towers at `level`.
    float JianTaAttack(float level) const;
    float JianTaHP(float level) const;
    // Attack and HP of the enemy's arrow towers at `level`.
    float JianTaAttackmonter(float level) const;
    float JianTaHPmonter(float level) const;
    // The enemy towers' level: the monster archer row's army level times the monster level factor,
    // minus 1, at least 1.
    float MonterLevel() const;
    // Raises the arrow-tower level by `add` and saves its record at once.
    void SaveJianTaLevel(int32_t add);
    // The mission durations in seconds per tier of mission `levelId` (1 to 4). Another id gives the
    // table of the last call with a known id, and nothing before the first such call.
    std::optional<TierTable> GetLevelTimeLegth(int32_t levelId);
    // The mission rewards per tier, with the same rule for other ids.
    std::optional<TierTable> GetjiangliNumCount(int32_t levelId);

    // Lays the player's slots out around pos into posList and gives the i-th unit of the mode's
    // playBaseList slot i as its end position.
    void ChangeTheShape(const engine::Vector3& pos);
    // The same for the monsters into monterPosList; sets monterFormationType to FormationSix first.
    void MonterChangeTheShape(const engine::Vector3& pos);
    // The two layouts, one slot per living unit of the side, whatever the formation types hold.
    void FormationFiveType(const engine::Vector3& pos);
    void FormationSixTypeMonter(const engine::Vector3& pos);

    // Switches a monster's, a player unit's or both animations to the flag `name` (either may be null):
    // restarts or stops each one's stuck-state watchdog, keeps a unit in its super state charging, and
    // otherwise sets `name` and clears every other known flag.
    void AnimtorSetBool(const std::string& name, MonterBase* monter, PlayBase* player);
    // The same switch on a bare animator.
    void AnimtorSetBool(const std::string& name, engine::Animator* anim);
    // Clears every known flag of an active, enabled animator.
    void AnimtorSit(engine::Animator* anim);
    // Whether the unit's animator is in an action state (anything but idle, the slow walk, the deaths
    // and the wins).
    bool CheckTimeForState(const MonterBase* monter) const;
    bool CheckTimeForState(const PlayBase* play) const;

    // The depth of the player army's guard point.
    static constexpr float PlayGuardZ() { return 20.0f; }

    // The board type that the end-of-battle rewards "Unit Lv +1" and "Unit Lv +2" raise.
    int32_t PromoteId = 0;
    // The boolean flags of the units' animation state machines.
    std::vector<std::string> AnimatorName = {"Idle",    "Move",    "Move1", "Attack", "Attack1", "Attack2",
                                             "Attack3", "Attack4", "Dead",  "Dead1",  "Dead2",   "Dead3",
                                             "Win",     "Win1",    "Win2",  "Win3",   "JiTui",   "JiFei",
                                             "Super0",  "Super1",  "Super2"};
    FormationType formationType = FormationType::FormationThree;
    FormationType monterFormationType = FormationType::FormationThree;
    int32_t forwordNum = 8;
    // Working counters of the layouts; back to their start after every layout.
    int32_t endNum = 0;
    int32_t lineNum = 1;
    int32_t lineMiddle = 0;
    int32_t lineTuNum = 0;
    int32_t endTuNum = 6;
    std::vector<engine::Vector3> posList;
    std::vector<engine::Vector3> monterPosList;
    float monterGuardZ = 78.0f;
    float monterJidiZ = 78.1f;
    float monterGuDingNum = -10.0f;
    // The dissolve routine of each dying unit (hosted on Utils), keyed by its model; the entry stays until
    // the model is placed again, which stops the routine if it still runs. Never iterated.
    std::unordered_map<engine::Ref<engine::GameObject>, engine::Coroutine> coroutineDic;

    // The results screen's chest defaults.
    int32_t BoxNumber = 9;
    int32_t VitNumber = 1;
    int32_t GoldNumber = 1;
    int32_t soliderNumbers = 5;
    int32_t archerNumbers = 5;
    int32_t mageNumbers = 5;
    int32_t mEndBoxAddDiamondRate = 2;
    std::vector<EndBoxType> onclickEndboxList;

    // ---- The results screen's reward chests (GameManagerChests.cpp)
    // Draws the chests of a new screen: `first` in chest 0 unless it is None, the others drawn; nothing
    // opened yet.
    void InfoBoxList(EndBoxType first);
    std::vector<EndBoxType> GetBoxList(EndBoxType first);
    // One chest's content for the draw value `num` (0 to 99), given the chests drawn so far.
    EndBoxType GetEndBoxType(const std::vector<EndBoxType>& list, int32_t num);
    // Chest `boxId` was opened: on the skin level the first chest opened takes the skin.
    void GetBoxId(int32_t boxId);
    void ChangeEndBoxListIndexBySkin(int32_t boxId);
    void ClearIsShowCoins();
    // The coins of the opened gold chests (gold unit x base coins each).
    int32_t GetAllCoins();
    // Pays every opened chest once, or doubled after the double video; then the chest coins fly, the
    // stamina won is added and the opened list is cleared.
    void allCallBeak();
    void allvideoCallBeak();
    void EndGameBuffCallBreak(EndBoxType type);
    void EndGameBuffvideoCallBreak(EndBoxType type);
    void GetEndGold(int32_t goldNum);
    void allGetEndGoid();
    // Adds the stamina won to the stored stamina, up to the maximum.
    void SetVit();
    // The next-battle bonus keys: 1 paid plainly, 2 after the double video.
    void GetSuperSolider(int32_t value);
    void GetEndArcher(int32_t value);
    void GetEndSoldier(int32_t value);
    void GetEndMage(int32_t value);
    // All four army types are at the highest level.
    bool CheckArmyLevelMax() const;

    std::vector<EndBoxType> EndBoxList;
    int32_t endGameVit = 0;
    // A promotion was paid; the home panel reads and clears it.
    bool IsHeadTrue = false;
    int32_t endFiveGameCoin = 0;
    bool IsShowCoins = false;
    int32_t mEndBoxAddDiamondCount = 0;

private:
    // Sets the flag `name` on the units' own animators, clearing the others.
    void SetOnlyFlag(const std::string& name, MonterBase* monter, PlayBase* player);
    // One chest's payment, `times` 1 plainly or 2 after the double video.
    void PayChest(EndBoxType type, int32_t times);
    // Raises the promoted army type by `amount` levels, at most to the highest level.
    void Promote(int32_t amount);

    std::optional<TierTable> levelTimeLegth_;
    std::optional<TierTable> jiangliNumCount_;
};
