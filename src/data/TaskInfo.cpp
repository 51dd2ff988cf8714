/*
 * Works out a daily task's coin reward and carries its progress from saved text to completion. The
 * constructor parses the goal, then UpdateLocalInfo sets the reward and loads state and count from
 * PlayerDate. Later reports go through UpdateInfo, which applies the rule of the task's type,
 * sends events on completion and saves. The Check methods change just this object and the home
 * marker; the state test and the save belong to UpdateInfo.
 */
#include "data/TaskInfo.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "data/PlayerDate.h"
#include "data/TableMath.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "framework/GameMain.h"
#include "framework/Global.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/TaskManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// The two integers of "a<separator>b"; nothing when the text is not that.
std::optional<std::pair<int32_t, int32_t>> IntPair(std::string_view text, char separator) {
    // Splits at the first separator, and both halves must parse: "12;14" gives 12 and 14.
    const size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    const std::optional<int32_t> first = ParseInt(text.substr(0, at));
    const std::optional<int32_t> second = ParseInt(text.substr(at + 1));
    if (!first || !second) return std::nullopt;
    return std::make_pair(*first, *second);
}

// Exponent, then coefficient and base for the taptap channel and for every other channel.
struct RewardRule {
    float exponent;
    float coefficientTaptap;
    float coefficientOther;
    float baseTaptap;
    float baseOther;
};

// A type without a rule gives nothing, and UpdateCoin then leaves Coin as it was.
std::optional<RewardRule> RewardRuleOf(int32_t type) {
    switch (type) {
        case 0:
            return RewardRule{1.2f, 700.0f, 200.0f, 900.0f, 200.0f};
        case 1:
        case 5:
        case 12:
            return RewardRule{1.3f, 700.0f, 200.0f, 1000.0f, 300.0f};
        case 2:
        case 6:
        case 13:
            return RewardRule{1.6f, 800.0f, 300.0f, 2000.0f, 500.0f};
        case 3:
        case 4:
        case 9:
            return RewardRule{1.5f, 800.0f, 300.0f, 1000.0f, 300.0f};
        case 7:
        case 11:
            return RewardRule{1.4f, 700.0f, 200.0f, 1000.0f, 300.0f};
        case 8:
            return RewardRule{2.0f, 900.0f, 200.0f, 5000.0f, 500.0f};
        case 10:
        case 14:
            return RewardRule{1.9f, 900.0f, 200.0f, 2000.0f, 500.0f};
        default:
            return std::nullopt;
    }
}

}  // namespace

TaskInfo::TaskInfo(int32_t id, const std::string& count, const std::string& name, const std::string& des)
    : Id(id), Type(static_cast<TaskType>(id)), Name(name), Des(des) {
    if (id == 3 || id == 4) {
        if (auto hours = IntPair(count, ';')) {
            MinCount = hours->first;
            MaxCount = hours->second;
        } else {
            Log::Warning("TaskInfo " + std::to_string(id) + ": count '" + count +
                         "' is not two hours joined by ';'; the window is empty");
        }
    } else if (std::optional<int32_t> goal = ParseInt(count)) {
        MaxCount = *goal;
    } else {
        Log::Warning("TaskInfo " + std::to_string(id) + ": count '" + count +
                     "' is not a whole number; goal 0");
    }
    UpdateLocalInfo();
}

void TaskInfo::UpdateLocalInfo() {
    UpdateCoin();
    // Coin is already set when this returns, while state and count keep their values. On a newly
    // built task both are 0, which UpdateInfo treats as reward taken.
    if (Id < 0 || static_cast<size_t>(Id) >= PlayerDate::mTaskState.size()) {
        Log::Warning("TaskInfo " + std::to_string(Id) + ": no saved state for this id");
        return;
    }
    const std::string& saved = PlayerDate::mTaskState[static_cast<size_t>(Id)];
    if (auto state = IntPair(saved, '|')) {
        BtnState = state->first;
        CurCount = state->second;
    } else {
        Log::Warning("TaskInfo " + std::to_string(Id) + ": saved state '" + saved + "' is not state|count");
    }
}

void TaskInfo::UpdateCoin() {
    const std::optional<RewardRule> rule = RewardRuleOf(static_cast<int32_t>(Type));
    if (!rule) return;
    const bool taptap = GameMain::_android == Android_TYPE::taptap;
    const float coefficient = taptap ? rule->coefficientTaptap : rule->coefficientOther;
    const float base = taptap ? rule->baseTaptap : rule->baseOther;
    // The normal and change pairs are the same here, so the day 2 switch in GetTaskMath does not
    // alter the reward. For eVideo on day 2 the power is 4: taptap gives 4 × 900 + 5000 = 8600,
    // other channels 4 × 200 + 500 = 1300.
    Coin = TableMath::TruncToInt(GetTaskMath(rule->exponent, coefficient, coefficient, base, base));
}

double TaskInfo::GetTaskMath(float mathQPow, float mathQCoefficientNormal, float mathQCoefficientChange,
                             float mathQBaseNormal, float mathQBaseChange) {
    const int32_t day = TaskManager::m_Instance()->mTaskDay;
    mathQCoefficient = day < 2 ? mathQCoefficientNormal : mathQCoefficientChange;
    mathQBase = day < 2 ? mathQBaseNormal : mathQBaseChange;
    return std::pow(static_cast<double>(day), static_cast<double>(mathQPow)) * mathQCoefficient + mathQBase;
}

// Expects BtnState 1, which the increment turns into 2; UpdateInfo ensures this by returning early
// on 0 and 2. The count is set to the goal, so an overshoot is not kept.
void TaskInfo::Complete() {
    CurCount = MaxCount;
    ++BtnState;
    UpdateTaskUITips();
}

void TaskInfo::UpdateInfo(int32_t count) {
    if (BtnState == 0 || BtnState == 2) return;
    switch (Type) {
        case TaskType::eOnlineTime:
            CurCount = MaxCount;
            BtnState = 2;
            UpdateTaskUITips();
            break;
        case TaskType::eLoginNoon:
        case TaskType::eLoginNight:
            CheckLoginTime();
            break;
        case TaskType::eGameTimeLessOneMinute:
            // Lower is better and the goal itself fails: with a goal of 60, 59 completes and 60
            // changes nothing.
            if (count < MaxCount) Complete();
            break;
        case TaskType::eContinueWinGame:
            CheckContinueWinGame(count);
            break;
        case TaskType::eOnceGameCreateArmy:
            // Keeps the latest report instead of a sum, so with a goal of 10, reports of 6 and 7
            // do not complete the task.
            CurCount = count;
            if (CurCount >= MaxCount) Complete();
            break;
        default:
            CurCount += count;
            if (CurCount >= MaxCount) Complete();
            break;
    }
    // States 0 and 2 returned at the top, so 2 here means this very report completed the task, and
    // the events go out once per completion.
    if (BtnState == 2) {
        if (SDKManager* hub = SDKManager::Instance()) {
            hub->CustomEvent("TaskComplete:", std::to_string(Id));
            hub->GALevelevent("TaskComplete", std::to_string(Id));
        }
    }
    // Comes after the switch so that state and count are saved together, including a streak reset
    // to 0.
    PlayerDate::SaveTaskInfo(Id, BtnState, CurCount);
}

void TaskInfo::UpdateTaskUITips() {
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->UpdateTask();
}

void TaskInfo::CheckGameTimeLessOneMinute(int32_t count) {
    if (count < MaxCount) Complete();
}

void TaskInfo::CheckGameCreateArmy(int32_t count) {
    CurCount = count;
    if (CurCount >= MaxCount) Complete();
}

void TaskInfo::CheckContinueWinGame(int32_t count) {
    // Just the value 1 extends the streak; another value restarts it. Reports 1, 1, 0, 1 leave the
    // count at 1.
    if (count != 1) {
        CurCount = 0;
        return;
    }
    ++CurCount;
    if (CurCount >= MaxCount) Complete();
}

void TaskInfo::CheckLoginTime() {
    const int32_t hour = Global::GetCurDateTime().Hour();
    // The start hour is inside the window and the end hour outside: 12 to 14 accepts hours 12 and
    // 13. Equal bounds, as after an unreadable count, accept no hour.
    if (hour < MaxCount && hour >= MinCount) {
        CurCount = MaxCount;
        BtnState = 2;
        UpdateTaskUITips();
    }
}

void TaskInfo::CheckeOnlineTime() {
    CurCount = MaxCount;
    BtnState = 2;
    UpdateTaskUITips();
}

void TaskInfo::CheckNormal(int32_t count) {
    // Reports add up: at 8 of 10, a report of 5 gives 13, which Complete brings back to 10.
    CurCount += count;
    if (CurCount >= MaxCount) Complete();
}
