#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The callback of a background save: returns the text to write. Runs on the worker thread, so it must
// not touch main-thread state.
using ThreadSaveGetDat = std::function<std::string()>;

// One request of the background file-save worker, kept by id after it is done.
class ThreadSavePacket {
public:
    int32_t ThreadId = 0;
    std::string mName;
    std::string mData;
    std::string mSuffixName;
    bool mIsEncrypt = false;
    ThreadSaveGetDat mGetDataCallBack;
};

// Named records, each one JSON object, written to the preferences store (one entry per record) or to a
// pair of text files under the data folder, and read back the same two ways. A record is built in three
// calls: BeginSaveJson opens it, SetJsonData sets one key at a time in the record opened last, and
// EndSaveJson writes and closes it. The player's records use the preferences store on the main thread;
// the files, the scrambler and the worker serve the storage test harness.
class StorageExtension {
public:
    enum class StorageType : int32_t { KeyValue = 1, FileIO = 2 };

    // One open record; keys keep the order in which they were first set.
    class NormalSavePacket {
    public:
        NormalSavePacket(std::string name, StorageType saveType, bool isEncrypt)
            : mName(std::move(name)),
              mJson(nlohmann::ordered_json::object()),
              mSaveType(saveType),
              mIsEncrypt(isEncrypt) {}
        std::string mName;
        nlohmann::ordered_json mJson;
        StorageType mSaveType;
        bool mIsEncrypt;
    };

    // The scrambler's key: 23 fixed ASCII characters. Files written with one key read only with it.
    static constexpr std::string_view kEncryptKey = "LanekeepStorageKey2024!";

    static inline std::vector<uint8_t> mEncryptFactor{kEncryptKey.begin(), kEncryptKey.end()};
    static inline std::string mCurSaveJsonName;
    static inline std::map<std::string, NormalSavePacket> mJsonObjectMap;
    static inline std::map<int32_t, ThreadSavePacket> mThreadPacketMap;
    static inline std::queue<int32_t> mFrameUpdateQueue;
    static inline std::set<int32_t> mFrameUpdateSet;
    static inline std::atomic<bool> threadExitFlag{false};
    static inline std::queue<int32_t> mThreadSaveQueue;
    static inline std::set<std::string> mJsonSaveList;
    static inline std::optional<std::string> mFilePrePath;

    // The root of file records: the application's persistent data folder, or the given path.
    static void Init();
    static void Init(const std::string& DataRootPath);

    // Makes `name` the record opened last; opens it unless it is open already (then its type, flag and
    // keys stay).
    static void BeginSaveJson(const std::string& name, StorageType type, bool isEncrypt);

    // Text form: the text becomes an array, object, quoted string, boolean, null or number when it reads
    // as one, else a string as it stands ("007" is the number 7, "1|0|" stays a string). nullptr is null.
    static void SetJsonData(std::string_view keyName, const char* value);
    static void SetJsonData(std::string_view keyName, const std::string& value);
    static void SetJsonData(std::string_view keyName, std::string_view value);
    // Value form: a JSON string is kept unchanged (never parsed), arrays and objects nest, booleans stay;
    // numbers must be finite, else the key is refused with a warning.
    static void SetJsonData(std::string_view keyName, const nlohmann::ordered_json& value);
    static void SetJsonData(std::string_view keyName, bool value);
    static void SetJsonData(std::string_view keyName, int32_t value);
    static void SetJsonData(std::string_view keyName, int64_t value);
    static void SetJsonData(std::string_view keyName, float value);
    static void SetJsonData(std::string_view keyName, double value);

    // Writes the open record `name` and closes it; a name that is not open logs an error.
    static void EndSaveJson(const std::string& name);
    // Writes and closes every open record.
    static void NormalSaveUpdate();

    static void KeyValueSave(const std::string& name, const std::string& data);
    static void FileSave(const std::string& name, const std::string& data, const std::string& suffixName,
                         bool isEncrypt);
    // The record as a JSON object, or nothing: a missing or empty entry or file, or a text that is not a
    // JSON object (logged with the record's name).
    static std::optional<nlohmann::json> Load(StorageType type, const std::string& name,
                                              const std::string& suffixName, bool isEncrypt);

    // The scrambler, in place; applying it twice restores the data.
    static std::vector<uint8_t>& Encrypt(std::vector<uint8_t>& data);
    static std::vector<uint8_t>& Decrypt(std::vector<uint8_t>& data);

    // Deletes every entry of the preferences store: the whole save.
    static void ClearKeyValueData();

    // The background save: ThreadSave queues a request (repeats of an id that still waits collapse into
    // the first), MainThreadUpdate hands at most one request per call to the worker, and the worker
    // writes at most one per 30 ms pass.
    static void ThreadSave(int32_t threadId, ThreadSaveGetDat getCb, const std::string& name, bool isEncrypt,
                           const std::string& suffixName);
    static void MainThreadUpdate();
    static void ThreadUpdate();
    // Ends the worker once it has written the saves handed to it, and waits for it (the process's end
    // does it too).
    static void StopThread();

    // The record text of a JSON object as EndSaveJson writes it: {"key": value,"key2": value2}.
    static std::string RecordText(const nlohmann::ordered_json& record);

private:
    static void SetValue(std::string_view keyName, nlohmann::ordered_json value);
    static std::string MainFilePath(const std::string& name, const std::string& suffixName);
    static std::string BackFilePath(const std::string& name, const std::string& suffixName);
    // The file's text, decrypted when asked; nullopt when it cannot be read, with the reason in `why`.
    static std::optional<std::string> ReadFileText(const std::string& path, bool isEncrypt,
                                                   std::string* why = nullptr);

    // Serialises the worker's queue, the request map and the open records between the two threads.
    static inline std::recursive_mutex lock_;
    static inline std::thread mSaveThread;
    // Joins the worker when the process ends, so that no running thread outlives the statics.
    struct WorkerJoiner {
        ~WorkerJoiner() { StorageExtension::StopThread(); }
    };
    static inline WorkerJoiner workerJoiner_;
};
