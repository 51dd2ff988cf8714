#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One argument of a platform call or message: a text, or null.
using BridgeArg = std::optional<std::string>;

// The door to the platform's own classes, a stand-in for a phone's native layer. Calls go to named
// classes (their static getInstance() first) and their methods by name; a method may answer a text.
// Which classes exist is set up by the game (the desktop build registers its local stand-ins, tests
// their own); a call to a class or method that does not exist, or one whose handler throws, fails
// with an error and the game goes on. Every call is logged by class and method, never with its
// arguments (they carry user ids and event texts).
//
// Messages go the other way: the platform calls a method by name on a named scene object with one text
// or none. They may be sent from any thread; they are delivered on the main thread, in order, to the
// receiver registered under that object's name, and held until it exists.
class PlatformBridge {
public:
    using Method = std::function<BridgeArg(const std::vector<BridgeArg>& args)>;
    using Receiver = std::function<void(const std::string& method, const BridgeArg& arg)>;
    struct Call {
        std::string className;
        std::string method;
        std::vector<BridgeArg> args;
    };

    // Makes a class known with its methods (replacing an earlier one of that name).
    void AddClass(const std::string& className, std::map<std::string, Method> methods);
    void RemoveClass(const std::string& className);
    // The class's static getInstance(): true when the class exists.
    bool GetInstance(const std::string& className) const;
    // Calls a method; nullopt in `error` means success. The result is the method's text (or null).
    BridgeArg Invoke(const std::string& className, const std::string& method,
                     const std::vector<BridgeArg>& args, std::string* error = nullptr);
    // Every call so far, in order (tests).
    std::vector<Call> Calls() const;
    void ClearCalls();

    static void Use(std::unique_ptr<PlatformBridge> bridge);
    // A bridge without classes until one is installed.
    static PlatformBridge& Current();

    // A message from the platform (any thread).
    static void SendMessage(const std::string& objectName, const std::string& method, BridgeArg arg);
    // Registers the receiver of an object's messages (main thread) and hands it the held ones.
    static void SetReceiver(const std::string& objectName, Receiver receiver);
    static void RemoveReceiver(const std::string& objectName);
    // Messages waiting for a receiver (main thread).
    static size_t HeldCount();

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::map<std::string, Method>> classes_;
    std::vector<Call> calls_;
};

// An append-only file of JSON lines in the data folder: the desktop's stand-in for a service that takes
// events (analytics, attribution). Appends may come from any thread; each line is written whole.
class JsonLinesOutbox {
public:
    explicit JsonLinesOutbox(std::string path) : path_(std::move(path)) {}
    // `line` must be one line of JSON; a line with a line break is refused (logged).
    void Append(const std::string& line);
    const std::string& Path() const { return path_; }

private:
    std::mutex mutex_;
    std::string path_;
    bool warned_ = false;
};

}  // namespace engine
