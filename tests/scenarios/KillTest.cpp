// The player's records against a killed process: children change the player state over and over on one
// database file and report every change whose call has returned; each is killed with SIGKILL at a random
// moment. After every kill the store must hold every reported change and every record must parse.
//
// LANEKEEP_KILL_SEED and LANEKEEP_KILL_RUNS override the seed of the kill moments and the number of kills.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/PlayerDate.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// The changes cycle through four kinds; change g is of kind g % 4 and is the n-th of its kind, n = g / 4.
constexpr int32_t kKinds = 4;
constexpr int32_t kMaxChanges = 200000;

int64_t EnvNumber(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtoll(text, nullptr, 10);
}

void Change(int32_t g) {
    const int32_t n = g / kKinds;
    switch (g % kKinds) {
        case 0:
            PlayerDate::ChangeCoinCount("1", true, false, false);
            break;
        case 1:
            PlayerDate::ChangeBoxProp0Count(1);
            break;
        case 2:
            PlayerDate::SaveTaskInfo(n % 30, 2, g);
            break;
        default:
            PlayerDate::ChangeChatUseList(n % 36, g);
            break;
    }
}

// The child: loads the records like a start of the game and changes them until it is killed. Every
// returned change is reported as its index, one 4-byte write each (atomic on a pipe).
[[noreturn]] void RunChild(const std::string& database, int reportFd) {
    PlayerPrefs::Use(PrefsStore::OpenFile(database));
    PlayerDate::Init();
    for (int32_t g = 0; g < kMaxChanges; ++g) {
        Change(g);
        if (write(reportFd, &g, sizeof g) != static_cast<ssize_t>(sizeof g)) _exit(2);
    }
    _exit(0);
}

// What the store holds after a kill.
struct Stored {
    int64_t coins = 0;
    int32_t chests = 0;
    std::vector<std::string> tasks;
    std::vector<std::string> chat;
};

nlohmann::json RecordOf(const PrefsStore& store, const std::string& name) {
    return nlohmann::json::parse(store.GetString(name, "{}"), nullptr, false);
}

Stored Read(const PrefsStore& store) {
    Stored stored;
    const nlohmann::json coins = RecordOf(store, "coinData");
    if (coins.contains("coins")) stored.coins = std::stoll(coins["coins"].get<std::string>());
    stored.chests = RecordOf(store, "SaveBoxProp0CountDate").value("mBoxProp0Count", 0);
    stored.tasks =
        Split(RecordOf(store, "mTaskStateDate").value("TaskState", ""), ';', SplitOptions::OmitFinalEmpty);
    stored.chat =
        Split(RecordOf(store, "ChatUseDate").value("chatUse", ""), '|', SplitOptions::OmitFinalEmpty);
    return stored;
}

class KillTest : public HeadlessWorld {
protected:
    // Runs one child until `delay` after its first report, kills it and returns what it reported.
    std::vector<int32_t> RunAndKill(const std::string& database, std::chrono::microseconds delay) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            RunChild(database, fds[1]);
        }
        close(fds[1]);
        std::vector<int32_t> reported;
        std::vector<char> pending;
        auto drain = [&](int timeoutMs) {
            pollfd reader{fds[0], POLLIN, 0};
            if (poll(&reader, 1, timeoutMs) <= 0) return false;
            char buffer[4096];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) return false;
            pending.insert(pending.end(), buffer, buffer + got);
            while (pending.size() >= sizeof(int32_t)) {
                int32_t g = 0;
                std::memcpy(&g, pending.data(), sizeof g);
                reported.push_back(g);
                pending.erase(pending.begin(), pending.begin() + sizeof g);
            }
            return true;
        };
        const auto startDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (reported.empty() && std::chrono::steady_clock::now() < startDeadline)
            drain(50);
        const auto killAt = std::chrono::steady_clock::now() + delay;
        while (std::chrono::steady_clock::now() < killAt)
            drain(1);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (drain(0)) {
        }
        close(fds[0]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
        return reported;
    }
};

}  // namespace

TEST_F(KillTest, EveryAcknowledgedChangeSurvivesAKilledProcess) {
    const std::string database = DataDir() + "/kill.db";
    const int64_t runs = EnvNumber("LANEKEEP_KILL_RUNS", 50);
    Random::InitState(static_cast<uint64_t>(EnvNumber("LANEKEEP_KILL_SEED", 20240611)));
    Stored before;
    int64_t acknowledged = 0;
    for (int64_t run = 0; run < runs; ++run) {
        const auto delay = std::chrono::microseconds(Random::Range(0, 20000));
        const std::vector<int32_t> reported = RunAndKill(database, delay);
        acknowledged += static_cast<int64_t>(reported.size());
        for (size_t i = 0; i < reported.size(); ++i)
            ASSERT_EQ(reported[i], static_cast<int32_t>(i));

        std::unique_ptr<PrefsStore> store = PrefsStore::OpenFile(database);
        for (const std::string& key : store->Keys()) {
            const std::string text = store->GetString(key, "");
            if (text.empty() || text.front() != '{') continue;
            ASSERT_TRUE(nlohmann::json::parse(text, nullptr, false).is_object())
                << "run " << run << ": record " << key << " does not parse: " << text;
        }
        const Stored after = Read(*store);
        // Acknowledged changes of each kind, and the one change that may have landed without its report.
        int64_t done[kKinds] = {};
        for (int32_t g : reported)
            ++done[g % kKinds];
        const int32_t next = static_cast<int32_t>(reported.size());
        const auto mayHaveLanded = [&](int kind) { return next % kKinds == kind ? 1 : 0; };

        EXPECT_GE(after.coins, before.coins + done[0]) << "run " << run;
        EXPECT_LE(after.coins, before.coins + done[0] + mayHaveLanded(0)) << "run " << run;
        EXPECT_GE(after.chests, before.chests + done[1]) << "run " << run;
        EXPECT_LE(after.chests, before.chests + done[1] + mayHaveLanded(1)) << "run " << run;
        for (int32_t g : reported) {
            const auto n = static_cast<size_t>(g / kKinds);
            if (g % kKinds == 2 && g + 30 * kKinds > next) {
                ASSERT_GT(after.tasks.size(), n % 30) << "run " << run;
                EXPECT_EQ(after.tasks[n % 30], "2|" + std::to_string(g)) << "run " << run << " change " << g;
            }
            if (g % kKinds == 3 && g + 36 * kKinds > next) {
                ASSERT_GT(after.chat.size(), n % 36) << "run " << run;
                EXPECT_EQ(after.chat[n % 36], std::to_string(g)) << "run " << run << " change " << g;
            }
        }
        if (HasFailure()) return;
        before = after;
    }
    EXPECT_GT(acknowledged, runs) << "the children made too few changes to test anything";
    RecordProperty("acknowledged_changes", static_cast<int>(acknowledged));
}
