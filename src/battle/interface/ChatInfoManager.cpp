/*
 * Loads tables of speech lines from a bundle and hands them out one at a time in rotation. Init
 * turns each text asset into a table keyed by the asset's name, with its lines grouped by id. The
 * getters then name a table, a group and a rotation slot, and go through Next. Next moves the slot
 * on before it reads, so the saved place is that of the line last given out; the places live in
 * PlayerDate, not here. Until Init has filled the tables, the getters return an empty ChatItem.
 */
#include "battle/interface/ChatInfoManager.h"

#include <charconv>
#include <memory>

#include "data/PlayerDate.h"
#include "engine/content/Asset.h"
#include "engine/core/Log.h"
#include "framework/ABManagerDepend.h"

namespace {

constexpr const char* kBundle = "chatinfo";

// Empty parts are kept: "a||b" split at "|" gives "a", "" and "b", and an empty text gives one
// empty part. The separator must not be empty, since find would then match at the same position
// for ever.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        if (at == std::string::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
}

// Accepts a field only when the whole of it is a decimal number within int32_t: "12" reads, while
// "12a", " 12", "+12" and an empty field fail. "12a" still leaves 12 in `value`, so use it only
// after a true result.
bool ReadInt(const std::string& field, int32_t& value) {
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

void ChatList::AddChat(int32_t id, int32_t icon, std::string text) {
    chatLis[id].push_back(ChatItem{id, icon, std::move(text)});
}

bool ChatInfoManager::Init(const ParamArray& pParas) {
    mChatDic.clear();
    const auto* assets = ABManagerDepend::m_Instance()->GetAllResources(kBundle, true);
    // Without the bundle the tables stay empty, yet the base Init still runs and decides the
    // result.
    if (assets == nullptr) {
        engine::Log::Warning("ChatInfoManager: the bundle \"chatinfo\" is not loaded; no chat lines");
        return BaseManager<ChatInfoManager>::Init(pParas);
    }
    for (const auto& [name, asset] : *assets) {
        const auto* table = dynamic_cast<const engine::TextAsset*>(asset.get());
        if (table == nullptr) {
            engine::Log::Warning("ChatInfoManager: \"" + name + "\" of \"chatinfo\" is not a text; skipped");
            continue;
        }
        ParseChat(table->Text(), table->Name());
    }
    return BaseManager<ChatInfoManager>::Init(pParas);
}

void ChatInfoManager::ParseChat(const std::string& text, const std::string& tableName) {
    // Assigning a fresh list first makes a second parse of the same table replace its lines
    // instead of adding to them.
    ChatList& list = mChatDic[tableName] = ChatList{};
    bool header = true;
    int32_t lineNumber = 0;
    for (const std::string& line : Split(text, "\r\n")) {
        // Counted before empty and header lines are passed over, so a warning gives the line's
        // place in the asset, starting at 1.
        ++lineNumber;
        if (line.empty()) continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields;
        // Dropping an empty field shifts the later ones left: "0||3|Hi" reads as group 0, icon 3,
        // while "0||Hi" is left with two fields and is skipped.
        for (std::string& field : Split(line, "|"))
            if (!field.empty()) fields.push_back(std::move(field));
        int32_t id = 0;
        int32_t icon = 0;
        if (fields.size() < 3 || !ReadInt(fields[0], id) || !ReadInt(fields[1], icon)) {
            engine::Log::Warning("ChatInfoManager: table \"" + tableName + "\" line " +
                                 std::to_string(lineNumber) + " is not \"group|icon|text\"; skipped");
            continue;
        }
        list.AddChat(id, icon, fields[2]);
    }
}

void ChatInfoManager::ChangeChatUseList(int32_t slot, int32_t count) {
    if (slot < 0 || slot >= static_cast<int32_t>(PlayerDate::mChatUseList.size())) {
        engine::Log::Warning("ChatInfoManager: no rotation slot " + std::to_string(slot));
        return;
    }
    const int32_t place = PlayerDate::mChatUseList[static_cast<size_t>(slot)];
    // With a count of 3 the places run 0, 1, 2, 0. The >= also catches a place saved while the
    // group was longer: 7 in a group of 3 goes back to 0.
    PlayerDate::ChangeChatUseList(slot, place >= count - 1 ? 0 : place + 1);
}

ChatItem ChatInfoManager::Next(const std::string& table, int32_t group, int32_t slot) {
    const auto found = mChatDic.find(table);
    if (found == mChatDic.end()) return {};
    const auto lines = found->second.chatLis.find(group);
    if (lines == found->second.chatLis.end() || lines->second.empty()) return {};
    const int32_t count = static_cast<int32_t>(lines->second.size());
    ChangeChatUseList(slot, count);
    const int32_t place = PlayerDate::mChatUseList[static_cast<size_t>(slot)];
    return lines->second[static_cast<size_t>(place < count ? place : 0)];
}

ChatItem ChatInfoManager::GetSoloAttack() {
    return Next("Solo_Attack", 0, 6);
}
ChatItem ChatInfoManager::GetSoloDef() {
    return Next("Solo_Def", 0, 7);
}
ChatItem ChatInfoManager::GetSoloIdle() {
    return Next("Solo_Def", 0, 8);
}
ChatItem ChatInfoManager::GetRunAway() {
    return Next("Solo_RunAway", 0, 13);
}
ChatItem ChatInfoManager::GetWin() {
    return Next("Solo_Win", 0, 18);
}
// Groups 0 and 1 of one table use separate slots, so taking a line from one does not move the
// other's rotation.
ChatItem ChatInfoManager::GetMasterNormal() {
    return Next("Solo_Master", 0, 9);
}
ChatItem ChatInfoManager::GetMasterImpatient() {
    return Next("Solo_Master", 1, 10);
}
ChatItem ChatInfoManager::GetMillNormal() {
    return Next("Solo_Mill", 0, 11);
}
ChatItem ChatInfoManager::GetMillImpatient() {
    return Next("Solo_Mill", 1, 12);
}
ChatItem ChatInfoManager::GetShooterNormal() {
    return Next("Solo_Shooter", 0, 14);
}
ChatItem ChatInfoManager::GetShooterImpatient() {
    return Next("Solo_Shooter", 1, 15);
}
ChatItem ChatInfoManager::GetSwordNormal() {
    return Next("Solo_Sword", 0, 16);
}
ChatItem ChatInfoManager::GetSwordImpatient() {
    return Next("Solo_Sword", 1, 17);
}
