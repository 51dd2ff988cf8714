// The battle HUD's test aids: the information texts and buttons of the debug flag, and the three keys
// that end a battle at once, read only while shortcuts are allowed.
#include <map>
#include <string>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/KUI_GamePanel.h"
#include "data/BattleConfig.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/GameMain.h"

using namespace engine;

namespace {

// The text child and label of each information operation.
struct InfoLine {
    const char* child;
    const char* label;
};

// Keyed by the operation name that DebugInfo receives. The map is built on the first call and
// lives until the program ends, so the returned reference and its iterators stay valid.
const std::map<std::string, InfoLine>& InfoLines() {
    static const std::map<std::string, InfoLine> lines{
        {"UpdateArmy1", {"Army1", "勇士_等级:"}},
        {"UpdateArmy2", {"Army2", "弓箭_等级:"}},
        {"UpdateArmy3", {"Army3", "法师_等级:"}},
        {"UpdatemMonster1Info", {"Monster1Info", "勇士_等级:"}},
        {"UpdatemMonster2Info", {"Monster2Info", "弓箭_等级:"}},
        {"UpdatemMonster3Info", {"Monster3Info", "法师_等级:"}},
        {"UpdateArmySuper1", {"ArmySuper1", "超级勇士_等级:"}},
        {"UpdateArmySuper2", {"ArmySuper2", "超级弓箭_等级:"}},
        {"UpdateArmySuper3", {"ArmySuper3", "超级法师_等级:"}},
    };
    return lines;
}

}  // namespace

// Called with UpdateArmy1, 5, 100 and 20, it fills LevelInfo/Army1 with three lines: the label
// with 5, then 100 as health, then 20 as attack. text must not be null, as it is turned into a
// string.
void KUI_GamePanel::DebugInfo(const char* text, float level, float maxHp, float attack) {
    if (!PlayerDate::mIsShowInfo) return;
    Record(std::string(text) + "(" + ToText(level) + ", " + ToText(maxHp) + ", " + ToText(attack) + ")");
    const auto line = InfoLines().find(text);
    // An operation without an entry is still recorded above but has no text to fill.
    if (line == InfoLines().end()) return;
    SetText(std::string("LevelInfo/") + line->second.child, std::string(line->second.label) + ToText(level) +
                                                                "\n血量:" + ToText(maxHp) +
                                                                "\n攻击:" + ToText(attack));
}

// Run calls this only while the fight is on. One key acts per frame, with Space before F and F
// before O.
void KUI_GamePanel::ReadTestKeys() {
    if (!GameMain::ShortcutsAllowed()) return;
    if (Input::GetKeyDown(KeyCode::Space)) {
        Log::Info("battle: test key Space wins the battle");
        EndGame(true, true);
    } else if (Input::GetKeyDown(KeyCode::F)) {
        Log::Info("battle: test key F loses the battle");
        EndGame(false, true);
    } else if (Input::GetKeyDown(KeyCode::O)) {
        const ModeLogicManager* battle = ModeLogicManager::m_Instance();
        // mCurMode can be empty, which is treated like a mode without an enemy base.
        MonterGuardTower* base = battle->mCurMode ? battle->mCurMode->GetMonterGuard() : nullptr;
        if (base == nullptr) {
            Log::Warning("battle: test key O without an enemy base; nothing happens");
            return;
        }
        Log::Info("battle: test key O defeats the enemy base");
        base->GetOurVictory();
    }
}

void KUI_GamePanel::ShowLevelInfo() {
    if (!PlayerDate::mIsShowInfo) return;
    // The flag is flipped and then applied. StartBattle sets both the flag and the panel to off,
    // which keeps the first press of a battle opening it.
    isShowLevelInfo = !isShowLevelInfo;
    if (GameObject* panel = Widget("LevelInfo")) panel->SetActive(isShowLevelInfo);
}

void KUI_GamePanel::OnClickSkip() {
    // On levels 1 to 3 the button does nothing.
    if (PlayerDate::mPlayLevel > 3) EndGame(true, true);
}

// Deletes what is stored; values already loaded into memory are not reset by this call.
void KUI_GamePanel::OnClickClear() {
    ABUIManagerDepend::m_Instance()->OpenUI("KUI_QuitPanel", false, nullptr, 1.0f, true, {});
    PlayerPrefs::DeleteAll();
    Log::Info("battle: every preference deleted; the next start begins a new player");
}
