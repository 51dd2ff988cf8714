/*
 * Runs the daily tasks from table to claim. Init parses the rows into mTaskInfoList, and
 * UpdateEveryDayTaskInfo picks the day's share of them into mCurTaskInfos; both lists hold the
 * same objects, so progress made through one shows in the other. Update works each frame once
 * network time is there: it starts the online clock, reports the login and online tasks through
 * UpdateTask, and ends with the date check. When the date has changed, ResetTaskTimeInfo restarts
 * the rows, draws a new set and refreshes the home panel.
 */
#include "meta/TaskManager.h"

#include <string>

#include "data/ArmyManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "framework/LocalizationManager.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/KUI_TaskPanel.h"
#include "meta/SignInManager.h"
#include "meta/SkinManager.h"
#include "services/SDKManager.h"

using namespace engine;

std::vector<std::shared_ptr<TaskInfo>> TaskManager::ParseTable(std::string_view text,
                                                               std::string_view tableName) {
    std::vector<std::shared_ptr<TaskInfo>> rows;
    const std::vector<std::string> lines = Split(text, "\r\n", SplitOptions::RemoveEmptyEntries);
    for (size_t k = 1; k < lines.size(); ++k) {
        // An empty field vanishes too, so a line of four fields with one left blank has three and
        // is skipped. Fields after the fourth are ignored.
        const std::vector<std::string> fields = Split(lines[k], '|', SplitOptions::RemoveEmptyEntries);
        auto skip = [&](const std::string& why) {
            Log::Warning(std::string(tableName) + ": line " + std::to_string(k + 1) + " " + why +
                         "; skipped");
        };
        if (fields.size() < 4) {
            skip("has fewer than 4 fields");
            continue;
        }
        const std::optional<int32_t> id = ParseInt(fields[0]);
        if (!id || *id < 0 || *id >= kRowCount) {
            skip("has no row id from 0 to 14");
            continue;
        }
        const std::string& count = fields[1];
        // Rows 3 and 4 hold a start and an end hour in place of a count: "12;14" passes for them
        // and "12" does not, while the other rows need a single whole number. The size is tested
        // first, so both parts exist when they are parsed.
        const bool hours = *id == 3 || *id == 4;
        const std::vector<std::string> parts = Split(count, ';');
        const bool countReads = hours ? parts.size() == 2 && ParseInt(parts[0]) && ParseInt(parts[1])
                                      : ParseInt(count).has_value();
        if (!countReads) {
            skip(hours ? "has no start and end hour joined by ';'"
                       : "has a count that is not a whole number");
            continue;
        }
        // The count goes in as its original text, since for rows 3 and 4 it is a pair of hours.
        rows.push_back(std::make_shared<TaskInfo>(*id, count, fields[2], fields[3]));
    }
    return rows;
}

void TaskManager::Init() {
    const bool chinese = LocalizationManager::m_Instance()->IsChinese();
    const char* table = chinese ? "TaskConfig" : "EnTaskConfig";
    const std::optional<std::string> text = ArmyManager::LoadConfigText(table);
    if (!text) {
        Log::Warning(std::string("TaskManager: no table \"") + table +
                     "\" in the bundle \"config\"; no tasks");
        return;
    }
    std::vector<std::shared_ptr<TaskInfo>> rows = ParseTable(*text, table);
    // Appends without clearing, so a second load must empty the list first, as ChangeTaskConfig
    // does.
    mTaskInfoList.insert(mTaskInfoList.end(), rows.begin(), rows.end());
}

void TaskManager::ChangeTaskConfig() {
    mTaskInfoList.clear();
    Init();
    // The day's list still shares the rows of the old language until this rebuilds it. Passing
    // false keeps the drawn set.
    UpdateEveryDayTaskInfo(false);
}

// True means the time is not available, so callers give up on true.
bool TaskManager::CheckServerTime() {
    return Application::InternetReachability() == NetworkReachability::NotReachable ||
           SDKManager::Synchronised_time == 0;
}

// Returns the first row with the id, or null when the table had none. The pointer belongs to
// mTaskInfoList and must not be kept across ChangeTaskConfig, which drops the rows.
TaskInfo* TaskManager::Row(TaskType type) const {
    const auto id = static_cast<int32_t>(type);
    for (const auto& row : mTaskInfoList) {
        if (row->Id == id) return row.get();
    }
    return nullptr;
}

void TaskManager::Update(float /*SecTime*/, float /*unscaledDeltaTime*/) {
    if (CheckServerTime()) return;
    if (!mInitStartOnlineTime) {
        mInitStartOnlineTime = true;
        mOnlineTime = Global::GetCurDateTime();
        // A set is drawn here only when none is known (-1); a known index just has its rows
        // collected again.
        UpdateEveryDayTaskInfo(mCurTaskListIndex == -1);
    }
    // Limits the reports below to tasks still in progress, so a finished one is not reported again
    // every frame.
    auto inProgress = [this](TaskType type) {
        const TaskInfo* row = Row(type);
        return row != nullptr && row->BtnState == 1;
    };
    if (inProgress(TaskType::eLogin)) UpdateTask(TaskType::eLogin, 1);
    // Seconds of the running stretch plus those saved earlier: with 200 saved, the 600 are reached
    // after 400 more.
    if (inProgress(TaskType::eOnlineTime) && GetOnlineSecond() + mSaveOnlineTime >= mTaskInfoOnlieTime)
        UpdateTask(TaskType::eOnlineTime, 1);
    if (inProgress(TaskType::eLoginNoon)) UpdateTask(TaskType::eLoginNoon, 1);
    if (inProgress(TaskType::eLoginNight)) UpdateTask(TaskType::eLoginNight, 1);
    ResetTaskTimeInfo();
}

double TaskManager::GetOnlineSecond() {
    // Before the first frame with network time no stretch has begun: a quit then keeps the seconds the
    // last run saved.
    if (!mInitStartOnlineTime) return static_cast<double>(mSaveOnlineTime);
    const DateTime now = Global::GetCurDateTime();
    const double seconds = (now - mOnlineTime).TotalSeconds();
    // The clock has moved back behind the start of the stretch. The stretch begins anew from the
    // present time instead of giving a negative duration.
    if (seconds < 0) {
        mOnlineTime = now;
        return 0.0;
    }
    return seconds;
}

bool TaskManager::CheckCurTask(TaskType type) const {
    // Covers the -1 of a day without a set and any index beyond the table, so no task counts as
    // active then.
    if (mCurTaskListIndex < 0 || mCurTaskListIndex >= static_cast<int32_t>(kEveryDayTaskList.size()))
        return false;
    for (int32_t id : kEveryDayTaskList[static_cast<size_t>(mCurTaskListIndex)]) {
        if (id == static_cast<int32_t>(type)) return true;
    }
    return false;
}

bool TaskManager::CheckTaskFinish() const {
    for (const auto& row : mCurTaskInfos) {
        // Looks at the day's set alone; a claimable row outside it raises no dot.
        if (row->BtnState == 2) return true;
    }
    return false;
}

void TaskManager::UpdateTask(TaskType type, int32_t count) {
    if (CheckServerTime() || PlayerDate::mPlayLevel < PlayerDate::mUnLockTaskLevel || !isStartTask ||
        !CheckCurTask(type))
        return;
    // A task whose table line was skipped has no row, and its report is dropped.
    if (TaskInfo* row = Row(type)) row->UpdateInfo(count);
}

void TaskManager::UpdateEveryDayTaskInfo(bool isChange) {
    if (isChange) {
        // Each draw is independent of the one before, so the same set can come up two days
        // running. The index is saved at once; a plain rebuild saves nothing.
        mCurTaskListIndex = Random::Range(0, static_cast<int32_t>(kEveryDayTaskList.size()));
        PlayerDate::SaveCurTaskListIndex();
    }
    mCurTaskInfos.clear();
    if (mCurTaskListIndex >= 0 && mCurTaskListIndex < static_cast<int32_t>(kEveryDayTaskList.size())) {
        for (int32_t id : kEveryDayTaskList[static_cast<size_t>(mCurTaskListIndex)]) {
            // Rows follow the order of the ids in the set. An id without a row is left out, so the
            // list can be shorter than eight.
            for (const auto& row : mTaskInfoList) {
                if (row->Id == id) {
                    mCurTaskInfos.push_back(row);
                    break;
                }
            }
        }
    }
    // The panels are refreshed last, when the new list is complete.
    if (KUI_TaskPanel* panel = KUI_TaskPanel::Current()) panel->UpdateInitItem();
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel")) {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->UpdateTask();
    }
}

void TaskManager::ResetTaskTimeInfo() {
    // One reading of the clock serves the comparison, the difference and the new date, so they
    // agree even if midnight passes meanwhile.
    const DateTime now = Global::GetCurDateTime();
    // The whole calendar date: the same day of the month a month later is another day.
    if (mTaskDateTime.Date() == now.Date()) return;
    for (std::string& state : PlayerDate::mTaskState)
        state = "1|0";
    mTaskDay += Global::DateDiff(now, mTaskDateTime);
    // A clock set back can make the sum zero or negative, and the count then restarts. Day 3 with
    // a difference of 2 gives 5; with -5 it gives -2 and becomes 1.
    if (mTaskDay <= 0) mTaskDay = 1;
    // Storing the date is what makes the check above return early on the following frames, so the
    // reset runs once per change.
    mTaskDateTime = now;
    PlayerDate::SaveTaskTimeInfo();
    Reset();
    // Comes before the home panel's UpdateSignIn below, which should show the new day.
    SignInManager::m_Instance()->ResetSignTimeInfo();
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_CompoundPanel")) {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) {
            home->UpdateTask();
            home->UpdateSignIn();
        }
    }
    SkinManager::m_Instance()->CheckTrialYellowSkinTime();
    PlayerPrefs::SetInt("guanggaoShuangbei", 0);
}

void TaskManager::Reset() {
    // The online time starts from nothing: a new stretch begins now and the saved seconds are
    // dropped, so the full 600 are needed again.
    mOnlineTime = Global::GetCurDateTime();
    mSaveOnlineTime = 0;
    // Covers all rows, not just the day's, because the set drawn below may contain any of them.
    for (const auto& row : mTaskInfoList)
        row->UpdateLocalInfo();
    for (TaskType type : {TaskType::eLogin, TaskType::eLoginNoon, TaskType::eLoginNight}) {
        const TaskInfo* row = Row(type);
        if (row != nullptr && row->BtnState == 1) UpdateTask(type, 1);
    }
    // Comes last since it also refreshes the open panels, which then read rows already reset.
    UpdateEveryDayTaskInfo(true);
}
