#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/BaseManager.h"

// One line of a chat table: its group, its icon (kept, not shown) and its text.
struct ChatItem {
    int32_t Id = 0;
    int32_t Icon = 0;
    std::string Chat;
};

// The lines of one chat table by group id, each group in file order.
struct ChatList {
    void AddChat(int32_t id, int32_t icon, std::string text);

    std::map<int32_t, std::vector<ChatItem>> chatLis;
};

// The soldiers' speech lines, read from the text tables of the bundle "chatinfo" (one table per text
// asset). Each getter hands out its group's lines in a fixed rotation whose place is kept in the player's
// record (PlayerDate::mChatUseList), so that it carries on after a restart.
class ChatInfoManager : public BaseManager<ChatInfoManager> {
public:
    // Reads every table of the loaded bundle "chatinfo" afresh.
    bool Init(const ParamArray& pParas) override;
    // Adds the table `tableName` from its text: lines split at CR LF, empty lines dropped, the first line
    // a header; then "group|icon|text" ('|'-separated, empty fields dropped, more fields ignored). A line
    // that does not read is logged with the table and line number and skipped.
    void ParseChat(const std::string& text, const std::string& tableName);

    ChatItem GetSoloAttack();
    ChatItem GetSoloDef();
    ChatItem GetSoloIdle();
    ChatItem GetRunAway();
    ChatItem GetWin();
    ChatItem GetSwordNormal();
    ChatItem GetSwordImpatient();
    ChatItem GetShooterNormal();
    ChatItem GetShooterImpatient();
    ChatItem GetMasterNormal();
    ChatItem GetMasterImpatient();
    ChatItem GetMillNormal();
    ChatItem GetMillImpatient();

    // Moves the rotation of `slot` on within a group of `count` lines (back to 0 after the last) and saves
    // the record.
    void ChangeChatUseList(int32_t slot, int32_t count);

    std::map<std::string, ChatList> mChatDic;

private:
    // The next line of `group` of `table` in the rotation of `slot`. A missing table or an empty group
    // gives an empty line and leaves the slot as it was.
    ChatItem Next(const std::string& table, int32_t group, int32_t slot);
};
