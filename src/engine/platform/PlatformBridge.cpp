/*
 * Connects the game and its platform in both directions by name. Invoke looks up a handler by
 * class and method name on the installed bridge, whose own mutex guards the class table and the
 * call record. Messages go the other way: SendMessage posts them to the main thread, where they
 * reach the receiver of that object name or wait until SetReceiver supplies one. The receivers and
 * waiting messages have no lock, so only main-thread code may touch them. The outbox at the end is
 * separate and guards its file with its own mutex.
 */
#include "engine/platform/PlatformBridge.h"

#include <exception>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine {

namespace {

// Holds the installed bridge, starting with an empty one. It is not null after Use either, because
// Use swaps a null argument for an empty bridge, so Current can dereference it unchecked.
std::unique_ptr<PlatformBridge>& Slot() {
    static std::unique_ptr<PlatformBridge> bridge = std::make_unique<PlatformBridge>();
    return bridge;
}

struct HeldMessage {
    std::string objectName;
    std::string method;
    BridgeArg arg;
};

// Main-thread state of the message side: the receivers and the messages that wait for one.
std::map<std::string, PlatformBridge::Receiver>& Receivers() {
    static std::map<std::string, PlatformBridge::Receiver> receivers;
    return receivers;
}

std::vector<HeldMessage>& Held() {
    static std::vector<HeldMessage> held;
    return held;
}

// Runs on the main thread. A message without a receiver goes to the back of the held list, which
// keeps the order of arrival.
void Deliver(HeldMessage message) {
    auto it = Receivers().find(message.objectName);
    if (it == Receivers().end()) {
        Held().push_back(std::move(message));
        return;
    }
    // A copy: the receiver may replace itself while it runs.
    const PlatformBridge::Receiver receiver = it->second;
    receiver(message.method, message.arg);
}

// The last part of a dotted class name, for log lines.
std::string ShortName(const std::string& className) {
    const size_t dot = className.rfind('.');
    return dot == std::string::npos ? className : className.substr(dot + 1);
}

}  // namespace

void PlatformBridge::AddClass(const std::string& className, std::map<std::string, Method> methods) {
    std::lock_guard<std::mutex> lock(mutex_);
    classes_[className] = std::move(methods);
}

void PlatformBridge::RemoveClass(const std::string& className) {
    std::lock_guard<std::mutex> lock(mutex_);
    classes_.erase(className);
}

bool PlatformBridge::GetInstance(const std::string& className) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return classes_.count(className) > 0;
}

BridgeArg PlatformBridge::Invoke(const std::string& className, const std::string& method,
                                 const std::vector<BridgeArg>& args, std::string* error) {
    // The handler is copied out and runs after the lock is released. The mutex is not recursive,
    // so a handler that called Invoke or AddClass on this bridge would otherwise deadlock.
    Method handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the lookup, so calls that fail also show up in Calls().
        calls_.push_back(Call{className, method, args});
        auto found = classes_.find(className);
        if (found != classes_.end()) {
            auto m = found->second.find(method);
            if (m != found->second.end()) handler = m->second;
        }
    }
    Log::Debug("bridge: " + ShortName(className) + "." + method);
    // Writes the error only on failure; a success leaves the caller's string untouched. As a
    // handler may also answer null, the returned value alone does not tell the two apart.
    auto failed = [&](const std::string& why) -> BridgeArg {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    if (!handler) return failed("no method " + method + " in " + className);
    try {
        return handler(args);
    } catch (const std::exception& e) {
        return failed(std::string(method) + " raised: " + e.what());
    }
}

std::vector<PlatformBridge::Call> PlatformBridge::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

void PlatformBridge::ClearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

void PlatformBridge::Use(std::unique_ptr<PlatformBridge> bridge) {
    Slot() = bridge ? std::move(bridge) : std::make_unique<PlatformBridge>();
}

PlatformBridge& PlatformBridge::Current() {
    return *Slot();
}

void PlatformBridge::SendMessage(const std::string& objectName, const std::string& method, BridgeArg arg) {
    // The lambda owns copies of the names, since the caller's strings may be gone when it runs; it
    // is mutable so that the message can be moved out.
    MainThread::Post([message = HeldMessage{objectName, method, std::move(arg)}]() mutable {
        Deliver(std::move(message));
    });
}

void PlatformBridge::SetReceiver(const std::string& objectName, Receiver receiver) {
    Receivers()[objectName] = std::move(receiver);
    // Matching messages leave the held list before any receiver runs, because a receiver may
    // itself change that list. With A1, B1, A2 held, registering A delivers A1 then A2 and leaves
    // B1. If the receiver removes itself after A1, Deliver puts A2 back on hold.
    std::vector<HeldMessage> waiting;
    std::vector<HeldMessage>& held = Held();
    for (auto it = held.begin(); it != held.end();) {
        if (it->objectName == objectName) {
            waiting.push_back(std::move(*it));
            it = held.erase(it);
        } else {
            ++it;
        }
    }
    for (HeldMessage& message : waiting)
        Deliver(std::move(message));
}

void PlatformBridge::RemoveReceiver(const std::string& objectName) {
    Receivers().erase(objectName);
}

size_t PlatformBridge::HeldCount() {
    return Held().size();
}

void JsonLinesOutbox::Append(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) {
        Log::Warning("outbox " + path_ + ": refused a line with a line break");
        return;
    }
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    // The flush pushes the line out now, so that a write failure shows in the stream state tested
    // next. The warning is given once per outbox, not per lost line.
    out << line << '\n';
    out.flush();
    if (!out && !warned_) {
        warned_ = true;
        Log::Warning("outbox: cannot write to " + path_ + "; its events are lost");
    }
}

}  // namespace engine
