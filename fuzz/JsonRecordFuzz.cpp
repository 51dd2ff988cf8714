// JSON records: the text read into each of the game's record types by the tolerant rules, written and
// read back (a record survives its own save unchanged), and read as a stored player record through
// the getters of each stored form.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "data/ArmyInfo.h"
#include "data/BossInfo.h"
#include "data/EventDate.h"
#include "data/EventMessage.h"
#include "data/ExtenSaveData.h"
#include "data/LevelDate.h"
#include "data/LevelDateManger.h"
#include "data/PlayerSaveRecords.h"
#include "data/SkinConfigManager.h"
#include "data/StorageExtension.h"
#include "engine/core/DateTime.h"
#include "engine/json/JsonRecord.h"

namespace {

template <class T>
void ReadWriteRead(std::string_view text, std::string_view name) {
    T record;
    // Text the reader rejects is a normal outcome for arbitrary input, so it ends the check
    // without a failure.
    if (!engine::FromJsonText(text, record, name)) return;
    const std::string written = engine::ToJsonText(record);
    T again;
    if (!engine::FromJsonText(written, again, name)) abort();
    // The two written texts are compared, not the input: tolerant reading may drop or normalise
    // what the input held, but once written, a record must come back to exactly the same text.
    if (engine::ToJsonText(again) != written) abort();
}

void ReadStored(std::string_view text) {
    const std::string name = "fuzzRecord";
    // One fixed name is used throughout, so each input replaces the record of the one before.
    StorageExtension::KeyValueSave(name, std::string(text));
    const PlayerSaveRecords::RecordReader record(name);
    if (!record.Present()) return;
    // Each key goes through each getter whatever its value is, so mismatches such as a date read
    // as a number are covered too. The empty string stands for a key that is an unusual name.
    for (const char* key :
         {"coins", "playLevel", "chatUse", "SignInHave", "TaskDateTime", "mExtenSaveData", ""}) {
        // Declared inside the loop so that no value read for one key carries over to the next.
        int32_t number = 0;
        float seconds = 0.0f;
        bool flag = false;
        std::string amount;
        std::string listText;
        engine::DateTime date;
        std::string object;
        record.Has(key);
        record.Int(key, number);
        record.Seconds(key, seconds);
        record.Flag(key, flag);
        record.Amount(key, amount);
        // The list parser gets the text just read from the record, and is skipped when the key
        // yields none.
        if (record.Text(key, listText)) record.IntList(key, listText);
        record.Date(key, date);
        record.Object(key, object);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    const std::string_view text = fuzz::AsText(data, size);
    // The record types are independent: text rejected by one is still tried on the rest, and then
    // as a stored record.
    ReadWriteRead<ArmyInfo>(text, "ArmyInfo");
    ReadWriteRead<BossInfo>(text, "BossInfo");
    ReadWriteRead<EventDate>(text, "EventDate");
    ReadWriteRead<UseEventDate>(text, "UseEventDate");
    ReadWriteRead<ExtenSaveData>(text, "ExtenSaveData");
    ReadWriteRead<LevelDate>(text, "LevelDate");
    ReadWriteRead<UseLevel>(text, "UseLevel");
    ReadWriteRead<SkinInfo>(text, "SkinInfo");
    ReadStored(text);
    return 0;
}
