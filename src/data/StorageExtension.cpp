/*
 * Collects the keys of named records in memory, renders each record as JSON text and puts it in
 * the preferences or in a file. BeginSaveJson opens a record and makes it the current one, the
 * SetJsonData overloads choose a JSON type and add the value to the current record, and
 * EndSaveJson stores the text and forgets the record. Load reads a record back. A second route
 * saves in the background: ThreadSave queues an id, MainThreadUpdate hands it over and the thread
 * in ThreadUpdate writes the file until StopThread. The recursive lock_ guards the state both
 * routes share.
 */
#include "data/StorageExtension.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Utf8.h"
#include "engine/json/JsonNesting.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using OrderedJson = nlohmann::ordered_json;

// True for a text of the number form: optional sign, digits with an optional decimal point, an optional
// exponent. Blanks, hexadecimal and words such as "NaN" or "Infinity" are not numbers here.
bool ReadsAsNumber(std::string_view text, double& value) {
    static const std::regex kNumber(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    if (text.empty() || !std::regex_match(text.begin(), text.end(), kNumber)) return false;
    std::optional<double> parsed = ParseDouble(text);
    if (!parsed || !std::isfinite(*parsed)) return false;
    value = *parsed;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of the four hexadecimal digits at `at`, or nothing when there are not four.
std::optional<char32_t> HexUnit(std::string_view text, size_t at) {
    if (at + 4 > text.size()) return std::nullopt;
    char32_t unit = 0;
    for (size_t k = at; k < at + 4; ++k) {
        const int h = HexValue(text[k]);
        if (h < 0) return std::nullopt;
        // Each digit shifts the earlier ones up four bits: "00e9" gives 0, 0, 14, then 14 * 16 + 9
        // = 233.
        unit = unit * 16 + static_cast<char32_t>(h);
    }
    return unit;
}

// The text between the quotation marks with its escapes resolved; an unknown escape stays as written.
std::string Unquote(std::string_view inner) {
    std::string out;
    out.reserve(inner.size());
    for (size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c != '\\' || i + 1 >= inner.size()) {
            out.push_back(c);
            continue;
        }
        const char e = inner[i + 1];
        switch (e) {
            case '"':
            case '\\':
            case '/':
            case '\'':
                out.push_back(e);
                ++i;
                continue;
            case 'b':
                out.push_back('\b');
                ++i;
                continue;
            case 'f':
                out.push_back('\f');
                ++i;
                continue;
            case 'n':
                out.push_back('\n');
                ++i;
                continue;
            case 'r':
                out.push_back('\r');
                ++i;
                continue;
            case 't':
                out.push_back('\t');
                ++i;
                continue;
            default:
                break;
        }
        if (e == 'u') {
            if (std::optional<char32_t> code = HexUnit(inner, i + 2)) {
                // Moves from the backslash to the last hex digit; the loop's own step then passes
                // it. All four digits were present, so i + 1 is at most the size and the substr
                // below cannot throw.
                i += 5;
                // A high and a low surrogate escaped one after the other are one character, as in the
                // runtime's UTF-16 text; a lone surrogate is no character and becomes U+FFFD.
                if (inner.substr(i + 1, 2) == "\\u") {
                    const std::optional<char32_t> low = HexUnit(inner, i + 3);
                    const std::optional<char32_t> pair =
                        low ? CodePointOfSurrogatePair(*code, *low) : std::nullopt;
                    if (pair) {
                        code = pair;
                        i += 6;
                    }
                }
                out += EncodeUtf8(*code);
                continue;
            }
        }
        // Copies only the backslash; the next pass copies the character after it, so "\q" keeps
        // both.
        out.push_back(c);
    }
    return out;
}

// A JSON string literal of the text. Texts without quotes, backslashes or control characters are
// written exactly as they stand; those characters are escaped so that the record always parses, and
// bytes that are not UTF-8 become U+FFFD.
void AppendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (size_t i = 0; i < text.size();) {
        // Unsigned, because a negative char from a byte of 0x80 or more would pass the c < 0x20
        // test as a control character.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            switch (c) {
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    out += "\\u00";
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xF]);
            }
            ++i;
        } else {
            const Utf8Sequence sequence = DecodeUtf8At(text, i);
            if (sequence.valid) {
                out.append(text.substr(i, sequence.length));
            } else {
                out += EncodeUtf8(sequence.codePoint);
            }
            i += sequence.length;
        }
    }
    out.push_back('"');
}

// Numbers in general format with at most 15 significant digits: integers below 10^15 in plain digits,
// fractions with a decimal point, exponent form from 10^15 on.
std::string NumberText(const OrderedJson& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const auto number = value.get<int64_t>();
        // 999999999999999 is written in full; 1000000000000000 has 16 digits and goes to the
        // 15-digit format, which can round the last digits of larger values.
        if (number > -1'000'000'000'000'000 && number < 1'000'000'000'000'000) return std::to_string(number);
        return FormatGeneral(static_cast<double>(number), 15);
    }
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number < 1'000'000'000'000'000) return std::to_string(number);
        return FormatGeneral(static_cast<double>(number), 15);
    }
    return FormatGeneral(value.get<double>(), 15);
}

void AppendValue(std::string& out, const OrderedJson& value) {
    switch (value.type()) {
        case OrderedJson::value_t::string:
            AppendQuoted(out, value.get_ref<const std::string&>());
            break;
        case OrderedJson::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case OrderedJson::value_t::number_integer:
        case OrderedJson::value_t::number_unsigned:
        case OrderedJson::value_t::number_float:
            out += NumberText(value);
            break;
        case OrderedJson::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const OrderedJson& element : value) {
                if (!first) out.push_back(',');
                first = false;
                AppendValue(out, element);
            }
            out.push_back(']');
            break;
        }
        case OrderedJson::value_t::object:
            out += StorageExtension::RecordText(value);
            break;
        default:
            out += "null";
            break;
    }
}

bool IsFiniteNumberTree(const OrderedJson& value) {
    if (value.is_number_float()) return std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const OrderedJson& element : value) {
            if (!IsFiniteNumberTree(element)) return false;
        }
    }
    return true;
}

// A JSON value parsed from a text of rule 2 or 3; a text that does not parse stays a string.
OrderedJson ParseNested(std::string_view keyName, std::string_view text) {
    // The depth is checked on the raw text before parsing, since the parsed tree is later walked
    // by recursion in AppendValue and RecordText.
    if (!JsonNestingWithin(text, kMaxContentNesting)) {
        Log::Warning("StorageExtension: value of key '" + std::string(keyName) + "' nests deeper than " +
                     std::to_string(kMaxContentNesting) + " levels; kept as a string");
        return OrderedJson(std::string(text));
    }
    // With exceptions off, a bad text gives a discarded value instead of a throw. OrderedJson
    // keeps the members in the order of the text.
    OrderedJson parsed = OrderedJson::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        Log::Warning("StorageExtension: value of key '" + std::string(keyName) +
                     "' looks like JSON but does not parse; kept as a string");
        return OrderedJson(std::string(text));
    }
    return parsed;
}

bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

void StorageExtension::Init() {
    Init(Application::PersistentDataPath());
}

void StorageExtension::Init(const std::string& DataRootPath) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    mFilePrePath = DataRootPath;
}

void StorageExtension::BeginSaveJson(const std::string& name, StorageType type, bool isEncrypt) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    mCurSaveJsonName = name;
    // A record already open under this name keeps its keys, type and encryption flag; the new
    // arguments are ignored and later keys join the old ones.
    mJsonObjectMap.try_emplace(name, name, type, isEncrypt);
}

void StorageExtension::SetValue(std::string_view keyName, OrderedJson value) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Keys go to the record named by the last BeginSaveJson. Once EndSaveJson has removed that
    // record, values are dropped with a warning until another one is opened.
    auto open = mJsonObjectMap.find(mCurSaveJsonName);
    if (open == mJsonObjectMap.end()) {
        Log::Warning("StorageExtension: SetJsonData of '" + std::string(keyName) + "' with no record open");
        return;
    }
    open->second.mJson[std::string(keyName)] = std::move(value);
}

// Without this overload a string literal would convert to bool and be stored as true. A null
// pointer becomes JSON null, since a string_view must not be made from it.
void StorageExtension::SetJsonData(std::string_view keyName, const char* value) {
    if (value == nullptr) {
        SetValue(keyName, nullptr);
        return;
    }
    SetJsonData(keyName, std::string_view(value));
}

void StorageExtension::SetJsonData(std::string_view keyName, const std::string& value) {
    SetJsonData(keyName, std::string_view(value));
}

// Chooses the JSON type from the look of the text, first match first: "[1,2]" becomes an array,
// "true" a boolean, "12" a number and "'12'" the string 12. Anything else stays a string.
void StorageExtension::SetJsonData(std::string_view keyName, std::string_view value) {
    const std::string_view t = value;
    if (t.empty()) {
        SetValue(keyName, OrderedJson(std::string()));
        return;
    }
    if (t.front() == '[' && t.back() == ']') {
        SetValue(keyName, ParseNested(keyName, t));
        return;
    }
    if (t.front() == '{' && t.back() == '}') {
        SetValue(keyName, ParseNested(keyName, t));
        return;
    }
    // The size test keeps out a lone quotation mark, which is both first and last character and
    // would make size - 2 wrap round.
    if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front()) {
        SetValue(keyName, OrderedJson(Unquote(t.substr(1, t.size() - 2))));
        return;
    }
    if (t == "true" || t == "false") {
        SetValue(keyName, OrderedJson(t == "true"));
        return;
    }
    if (t == "null") {
        SetValue(keyName, nullptr);
        return;
    }
    double number = 0.0;
    if (ReadsAsNumber(t, number)) {
        // The value is held as a double, so long digit texts lose precision:
        // "12345678901234567890" keeps 15 significant digits in the stored text.
        SetValue(keyName, OrderedJson(number));
        return;
    }
    SetValue(keyName, OrderedJson(std::string(t)));
}

// Takes the value as typed, with no guessing from its text. A refused value leaves the record as
// it was, including an earlier value of the key.
void StorageExtension::SetJsonData(std::string_view keyName, const OrderedJson& value) {
    if (!IsFiniteNumberTree(value)) {
        Log::Warning("StorageExtension: value of key '" + std::string(keyName) +
                     "' is not a finite number; refused");
        return;
    }
    SetValue(keyName, value);
}

void StorageExtension::SetJsonData(std::string_view keyName, bool value) {
    SetValue(keyName, OrderedJson(value));
}

void StorageExtension::SetJsonData(std::string_view keyName, int32_t value) {
    SetValue(keyName, OrderedJson(value));
}

void StorageExtension::SetJsonData(std::string_view keyName, int64_t value) {
    SetValue(keyName, OrderedJson(value));
}

void StorageExtension::SetJsonData(std::string_view keyName, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("StorageExtension: value of key '" + std::string(keyName) +
                     "' is not a finite number; refused");
        return;
    }
    // The float's shortest text, as its own text form reads.
    const std::optional<double> shortest = ParseDouble(ToText(value));
    // Widening 0.1f directly gives 0.10000000149011612, which would show in 15 digits; reading its
    // shortest text gives 0.1.
    SetValue(keyName, OrderedJson(shortest.value_or(static_cast<double>(value))));
}

void StorageExtension::SetJsonData(std::string_view keyName, double value) {
    SetJsonData(keyName, OrderedJson(value));
}

// Writes a space after each colon but none after a comma, as in {"a": 1,"b": [2,3]}. Members keep
// their insertion order, and an empty record gives {}.
std::string StorageExtension::RecordText(const OrderedJson& record) {
    std::string out;
    out.push_back('{');
    bool first = true;
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        AppendQuoted(out, it.key());
        out += ": ";
        AppendValue(out, it.value());
    }
    out.push_back('}');
    return out;
}

// Renders and stores the record while lock_ is held; FileSave takes the lock again, which works
// because the mutex is recursive.
void StorageExtension::EndSaveJson(const std::string& name) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    auto open = mJsonObjectMap.find(name);
    if (open == mJsonObjectMap.end()) {
        Log::Error("StorageExtension error: EndSaveJson : " + name);
        return;
    }
    const NormalSavePacket& packet = open->second;
    switch (packet.mSaveType) {
        case StorageType::FileIO:
            // The false here has no effect: the record is still open, so FileSave uses the flag
            // given to BeginSaveJson.
            FileSave(name, RecordText(packet.mJson), "txt", false);
            break;
        case StorageType::KeyValue:
            PlayerPrefs::SetString(name, RecordText(packet.mJson));
            break;
        default:
            return;
    }
    // Erased last, because packet refers into the map and FileSave looks the record up by name.
    mJsonObjectMap.erase(name);
}

void StorageExtension::NormalSaveUpdate() {
    // The names are copied first because EndSaveJson erases from the map, which would break a loop
    // running over it.
    std::vector<std::string> names;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        for (const auto& [name, packet] : mJsonObjectMap)
            names.push_back(name);
    }
    for (const std::string& name : names)
        EndSaveJson(name);
}

void StorageExtension::KeyValueSave(const std::string& name, const std::string& data) {
    PlayerPrefs::SetString(name, data);
}

std::string StorageExtension::MainFilePath(const std::string& name, const std::string& suffixName) {
    return mFilePrePath.value_or(".") + "/" + name + "." + suffixName;
}

std::string StorageExtension::BackFilePath(const std::string& name, const std::string& suffixName) {
    // Record "save" with suffix "txt" has the main file save.txt and the backup saveBack.txt, so
    // no other record may be named "saveBack".
    return mFilePrePath.value_or(".") + "/" + name + "Back." + suffixName;
}

void StorageExtension::FileSave(const std::string& name, const std::string& data,
                                const std::string& suffixName, bool isEncrypt) {
    std::string mainPath;
    std::string backPath;
    bool scramble = isEncrypt;
    {
        // Copies all it needs from shared state here, so that a call from the worker thread does
        // its disk work without the lock.
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (!mFilePrePath) {
            Log::Warning("StorageExtension: FileSave of '" + name +
                         "' before Init; using the working folder");
        }
        mainPath = MainFilePath(name, suffixName);
        backPath = BackFilePath(name, suffixName);
        auto open = mJsonObjectMap.find(name);
        if (open != mJsonObjectMap.end()) scramble = open->second.mIsEncrypt;
    }
    std::error_code ec;
    fs::create_directories(fs::path(mainPath).parent_path(), ec);
    fs::remove(backPath, ec);
    std::vector<uint8_t> bytes(data.begin(), data.end());
    if (scramble) Encrypt(bytes);
    // The backup is written first and copied over the main file only after that, so a write
    // reported as failed leaves the previous main file in place.
    if (!WriteAllBytes(backPath, bytes)) {
        Log::Error("StorageExtension: cannot write " + backPath);
        return;
    }
    fs::copy_file(backPath, mainPath, fs::copy_options::overwrite_existing, ec);
    if (ec) Log::Error("StorageExtension: cannot copy " + backPath + " to " + mainPath + ": " + ec.message());
    Log::Debug(mainPath);
}

std::optional<std::string> StorageExtension::ReadFileText(const std::string& path, bool isEncrypt,
                                                          std::string* why) {
    const std::optional<std::string> text = ReadWholeFile(path, why);
    if (!text) return std::nullopt;
    std::vector<uint8_t> bytes(text->begin(), text->end());
    // The flag must match the one used in saving, because the stored bytes do not tell whether
    // they were changed.
    if (isEncrypt) Decrypt(bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::optional<nlohmann::json> StorageExtension::Load(StorageType type, const std::string& name,
                                                     const std::string& suffixName, bool isEncrypt) {
    std::string text;
    if (type == StorageType::KeyValue) {
        text = PlayerPrefs::GetString(name, "");
        if (text.empty()) return std::nullopt;
    } else if (type == StorageType::FileIO) {
        const std::string mainPath = MainFilePath(name, suffixName);
        const std::string backPath = BackFilePath(name, suffixName);
        std::error_code ec;
        std::string why;
        // The backup is used only when the main file does not exist; a main file that is empty or
        // unreadable ends the load.
        if (fs::exists(mainPath, ec)) {
            const std::optional<std::string> read = ReadFileText(mainPath, isEncrypt, &why);
            if (!read) {
                Log::Error("StorageExtension: cannot read " + mainPath + " (" + why + "); record '" + name +
                           "' is treated as missing");
                return std::nullopt;
            }
            text = *read;
            if (text.empty()) {
                Log::Error("StorageExtension error: Load dont have data: " + name);
                return std::nullopt;
            }
        } else if (fs::exists(backPath, ec)) {
            const std::optional<std::string> read = ReadFileText(backPath, isEncrypt, &why);
            if (!read) {
                Log::Error("StorageExtension: cannot read " + backPath + " (" + why + "); record '" + name +
                           "' is treated as missing");
                return std::nullopt;
            }
            text = *read;
            if (text.empty()) {
                Log::Error("StorageExtension error: Load back dont have data: " + name);
                return std::nullopt;
            }
            // Restores the main file for the next load. A failed copy is ignored, as the text is
            // already in hand.
            fs::copy_file(backPath, mainPath, fs::copy_options::overwrite_existing, ec);
        } else {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (!CheckJsonNesting(text, "StorageExtension: record '" + name + "'")) return std::nullopt;
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Warning("StorageExtension: record '" + name + "' is not a JSON object; treated as missing");
        return std::nullopt;
    }
    return parsed;
}

std::vector<uint8_t>& StorageExtension::Encrypt(std::vector<uint8_t>& data) {
    // With no factor the data stays as it is; this also keeps the index below from reading an
    // empty container.
    if (mEncryptFactor.empty()) return data;
    size_t p = 0;
    for (uint8_t& byte : data) {
        byte = static_cast<uint8_t>(byte ^ mEncryptFactor[p]);
        // The factor repeats: with 3 bytes, data bytes 0 to 4 use factor bytes 0, 1, 2, 0, 1.
        p = p + 1 == mEncryptFactor.size() ? 0 : p + 1;
    }
    return data;
}

std::vector<uint8_t>& StorageExtension::Decrypt(std::vector<uint8_t>& data) {
    // XOR with the same bytes a second time gives the first values back, so one routine does both.
    return Encrypt(data);
}

void StorageExtension::ClearKeyValueData() {
    PlayerPrefs::DeleteAll();
}

void StorageExtension::ThreadSave(int32_t threadId, ThreadSaveGetDat getCb, const std::string& name,
                                  bool isEncrypt, const std::string& suffixName) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Starts the thread on the first request, and again after StopThread, which leaves mSaveThread
    // not joinable. The flag is cleared first, or the new thread would leave at once.
    if (!mSaveThread.joinable()) {
        threadExitFlag = false;
        mSaveThread = std::thread(&StorageExtension::ThreadUpdate);
    }
    // While an id waits for MainThreadUpdate, further requests for it are dropped. The waiting
    // callback runs only when the worker saves, so it can still fetch the later state.
    if (mFrameUpdateSet.count(threadId) != 0) return;
    ThreadSavePacket& packet = mThreadPacketMap[threadId];
    packet.ThreadId = threadId;
    packet.mGetDataCallBack = std::move(getCb);
    packet.mName = name;
    packet.mSuffixName = suffixName;
    packet.mIsEncrypt = isEncrypt;
    mFrameUpdateQueue.push(threadId);
    mFrameUpdateSet.insert(threadId);
}

// Hands over one id per call, so three waiting saves take three calls. Removing the id from the
// set lets ThreadSave accept it again.
void StorageExtension::MainThreadUpdate() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    if (mFrameUpdateQueue.empty()) return;
    const int32_t id = mFrameUpdateQueue.front();
    mFrameUpdateQueue.pop();
    mFrameUpdateSet.erase(id);
    mThreadSaveQueue.push(id);
}

void StorageExtension::ThreadUpdate() {
    for (;;) {
        std::optional<ThreadSavePacket> packet;
        {
            std::lock_guard<std::recursive_mutex> guard(lock_);
            // A stop waits for the saves already handed over: they are the player's last changes.
            if (threadExitFlag && mThreadSaveQueue.empty()) return;
            if (!mThreadSaveQueue.empty()) {
                const int32_t id = mThreadSaveQueue.front();
                mThreadSaveQueue.pop();
                auto found = mThreadPacketMap.find(id);
                // Copied, so ThreadSave may overwrite the map entry while this save runs.
                if (found != mThreadPacketMap.end()) packet = found->second;
            }
        }
        if (packet) {
            // The callback runs on the worker thread without lock_, so it must guard whatever
            // shared state it reads. A packet without one saves an empty text.
            const std::string text = packet->mGetDataCallBack ? packet->mGetDataCallBack() : std::string();
            FileSave(packet->mName, text, packet->mSuffixName, packet->mIsEncrypt);
            Log::Debug("thread Save ID:" + std::to_string(packet->ThreadId));
        }
        // Sleeps between passes, with at most one save in each; once a stop is asked for, the rest
        // is written without pauses.
        if (!threadExitFlag) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

// Waits until the handed-over saves are written; ids still waiting for MainThreadUpdate are not
// part of that. Call it before the program ends, since destroying a joinable std::thread
// terminates the process.
void StorageExtension::StopThread() {
    std::thread worker;
    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (!mSaveThread.joinable()) return;
        threadExitFlag = true;
        // Moved out so that join can run after the lock is released: the worker needs lock_ to
        // finish, and joining under it would deadlock. A second call finds nothing to join and
        // returns.
        worker = std::move(mSaveThread);
    }
    worker.join();
}
