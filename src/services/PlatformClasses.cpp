/*
 * Registers desktop handlers for three platform classes and turns the calls worth keeping into
 * JSON lines. A handler reads its arguments by position, builds an ordered object and passes it to
 * the shared write step, which appends it to an outbox. The channel bridge and the SDK share one
 * outbox, so their lines mix in call order, while attribution has its own. The handlers hold the
 * outboxes through captured shared pointers, so these live as long as the handlers do.
 */
#include "services/PlatformClasses.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/PlatformBridge.h"

using namespace engine;

namespace {

// A JSON text as the value it is, or the text itself when it does not parse.
nlohmann::ordered_json AsJson(const BridgeArg& text) {
    if (!text) return nullptr;
    // With exceptions switched off, bad input gives a discarded value instead of a throw. So
    // {"step":1} nests as an object, 12 becomes a number, and abc stays the string "abc".
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) return *text;
    return parsed;
}

std::string Line(const nlohmann::ordered_json& line) {
    // No indent keeps the object on one line, as a JSON lines file needs. Invalid UTF-8 is
    // replaced, since the default handler would throw on it.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

BridgeArg Arg(const std::vector<BridgeArg>& args, size_t index) {
    // A missing trailing argument reads the same as an explicit null, so handlers need no size
    // checks.
    return index < args.size() ? args[index] : std::nullopt;
}

}  // namespace

void PlatformClasses::InstallDesktop(PlatformBridge& bridge, const std::string& dataDir) {
    // Both stay null when dataDir is empty, and write then drops the line.
    std::shared_ptr<JsonLinesOutbox> analytics, attribution;
    if (!dataDir.empty()) {
        analytics =
            std::make_shared<JsonLinesOutbox>((std::filesystem::path(dataDir) / "analytics.jsonl").string());
        attribution = std::make_shared<JsonLinesOutbox>(
            (std::filesystem::path(dataDir) / "attribution.jsonl").string());
    }
    auto write = [](const std::shared_ptr<JsonLinesOutbox>& outbox, const nlohmann::ordered_json& line) {
        if (outbox) outbox->Append(Line(line));
    };
    auto none = [](const std::vector<BridgeArg>&) -> BridgeArg { return std::nullopt; };
    bridge.AddClass(kChannelManager, {{"SendHEEvent",
                                       [analytics, write](const std::vector<BridgeArg>& args) -> BridgeArg {
                                           nlohmann::ordered_json line;
                                           line["event"] = AsJson(Arg(args, 0));
                                           // A call without an extra object still writes the key,
                                           // with null as its value.
                                           line["extra"] = AsJson(Arg(args, 1));
                                           write(analytics, line);
                                           return std::nullopt;
                                       }},
                                      {"SetUserLevel", none},
                                      {"Register", none},
                                      {"GetUserUdid", [](const std::vector<BridgeArg>&) -> BridgeArg {
                                           return Application::DeviceUniqueIdentifier();
                                       }}});
    bridge.AddClass(kAdjustManager,
                    {{"SendEvent", [attribution, write](const std::vector<BridgeArg>& args) -> BridgeArg {
                          nlohmann::ordered_json line;
                          line["token"] = Arg(args, 0).value_or("");
                          line["data"] = AsJson(Arg(args, 1));
                          write(attribution, line);
                          return std::nullopt;
                      }}});
    // The SDK's key is taken and dropped: it never reaches a file or the log.
    bridge.AddClass(kAnalyticsSdk,
                    {{"Init",
                      [analytics, write](const std::vector<BridgeArg>& args) -> BridgeArg {
                          nlohmann::ordered_json line;
                          line["sdk"] = "start";
                          line["channel"] = Arg(args, 1).value_or("");
                          write(analytics, line);
                          return std::nullopt;
                      }},
                     {"SetDebugLog", none},
                     {"OnEvent", [analytics, write](const std::vector<BridgeArg>& args) -> BridgeArg {
                          nlohmann::ordered_json line;
                          line["sdk"] = "event";
                          line["id"] = Arg(args, 0).value_or("");
                          // Unlike "extra" above, the label key is left out when no label is
                          // given.
                          if (Arg(args, 1)) line["label"] = *Arg(args, 1);
                          write(analytics, line);
                          return std::nullopt;
                      }}});
}
