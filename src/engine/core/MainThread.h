#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread by worker threads (HTTP replies, platform callbacks); the world runs
// it at the start of the next frame, in the order it was posted.
class MainThread {
public:
    static void Post(std::function<void()> work) {
        std::lock_guard<std::mutex> lock(Mutex());
        Queue().push_back(std::move(work));
    }
    static void RunPending() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            batch.swap(Queue());
        }
        for (auto& work : batch)
            work();
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::vector<std::function<void()>>& Queue() {
        static std::vector<std::function<void()>> queue;
        return queue;
    }
};

}  // namespace engine
