#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SignalCore {
    virtual ~SignalCore() = default;
    virtual void Disconnect(uint64_t id) = 0;
};
}  // namespace detail

// A listener's registration; Disconnect() removes it (a no-op once the signal is gone).
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, uint64_t id) : core_(std::move(core)), id_(id) {}
    void Disconnect() {
        if (auto core = core_.lock()) core->Disconnect(id_);
        core_.reset();
    }
    bool Connected() const { return !core_.expired() && id_ != 0; }

private:
    std::weak_ptr<detail::SignalCore> core_;
    uint64_t id_ = 0;
};

// Disconnects when it goes out of scope: hold one in the listener so it can never be called after death.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : connection_(std::move(c)) {}
    // A copy (of a component being cloned) holds no connection: the copy makes its own.
    ScopedConnection(const ScopedConnection&) {}
    ScopedConnection& operator=(const ScopedConnection& other) {
        if (this != &other) connection_.Disconnect();
        return *this;
    }
    ScopedConnection(ScopedConnection&&) = default;
    ScopedConnection& operator=(ScopedConnection&& other) {
        if (this != &other) {
            connection_.Disconnect();
            connection_ = std::move(other.connection_);
        }
        return *this;
    }
    ScopedConnection& operator=(Connection c) {
        connection_.Disconnect();
        connection_ = std::move(c);
        return *this;
    }
    ~ScopedConnection() { connection_.Disconnect(); }
    void Disconnect() { connection_.Disconnect(); }

private:
    Connection connection_;
};

// An event: listeners are called in the order they were added. Adding or removing a listener while the
// signal is being raised is safe: one added during a raise is first called at the next raise, and one
// removed during a raise is not called again, so a listener that died meanwhile is never reached.
template <class... Args>
class Signal {
public:
    Signal() : core_(std::make_shared<Core>()) {}
    // A signal that dies during its own raise calls no further listener.
    ~Signal() { core_->listeners.clear(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection Add(std::function<void(Args...)> listener) {
        const uint64_t id = ++core_->nextId;
        core_->listeners.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(listener))});
        return Connection(core_, id);
    }
    // The core is held for the whole raise: a listener may destroy the signal's owner (a handler that
    // destroys its own button); the rest are then checked against the live core, which the dead signal
    // emptied.
    void Raise(Args... args) const {
        const std::shared_ptr<Core> core = core_;
        const auto snapshot = core->listeners;
        for (const auto& entry : snapshot) {
            if (!core->IsConnected(entry.id)) continue;
            (*entry.fn)(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }
    // Removes every listener; during a raise, none of them is called again.
    void Clear() { core_->listeners.clear(); }
    size_t Count() const { return core_->listeners.size(); }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<std::function<void(Args...)>> fn;
    };
    struct Core final : detail::SignalCore {
        std::vector<Entry> listeners;
        uint64_t nextId = 0;
        void Disconnect(uint64_t id) override {
            std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
        }
        bool IsConnected(uint64_t id) const {
            for (const Entry& e : listeners) {
                if (e.id == id) return true;
            }
            return false;
        }
    };
    std::shared_ptr<Core> core_;
};

}  // namespace engine
