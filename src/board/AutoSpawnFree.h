#pragma once

#include <cstdint>
#include <memory>

#include "board/NewCompositeManager.h"
#include "engine/routine/Coroutine.h"

// The free-card timer: drops a card of a well-chosen type and level onto the board at intervals that
// grow with the army levels. Its routine runs on the long-lived Utils object; destroying the timer
// stops it. The game offers it but does not create one (UIManager::AutoSpawnFree stays empty).
class AutoSpawnFree {
public:
    // Starts the free-card routine.
    AutoSpawnFree();
    ~AutoSpawnFree();
    AutoSpawnFree(const AutoSpawnFree&) = delete;
    AutoSpawnFree& operator=(const AutoSpawnFree&) = delete;

    // The interval last computed, in seconds.
    float freeTime() const { return *freeTime_; }

    // Starts the routine again (stopping a running one first).
    void StartFreeSapwn();
    // The wait before the next free card, by the highest army level.
    static float FreeTime();
    // A draw over the types the stage offers: all unlocked types from stage 5, two at stages 3 and 4,
    // one below.
    static int32_t RandomType();
    // The lowest level among the board's cards of `type`; the spawn level when there is none.
    static int32_t LowerLevel(NewCompositeType type);
    // The drawn type, unless a card on the board belongs to a type whose lowest level is lower.
    static NewCompositeType NewType();

private:
    // Shared with the routine as a weak handle: a routine whose timer is gone ends at its next step.
    std::shared_ptr<float> freeTime_ = std::make_shared<float>(0.0f);
    engine::Coroutine routine_{};
};
