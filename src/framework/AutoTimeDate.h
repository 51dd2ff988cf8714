#pragma once

#include <functional>
#include <string>

#include "engine/core/DateTime.h"
#include "framework/AutoTimeBase.h"

// A countdown on the device clock, independent of frames: it measures from the start of its run, so
// it keeps running while the game is closed once its text is stored and read back.
class AutoTimeDate : public AutoTimeBase {
public:
    AutoTimeDate(float time, std::function<void()> cb);

    // SecTime is not read. A clock set back restarts the run.
    bool Update(float SecTime) override;
    void Reset() override;
    // "1" when finished, else "0-" and the start of the run.
    std::string Serialization() override;
    // Reads Serialization's text and runs the Update test at once; a malformed text logs and leaves
    // the timer as it was.
    void Deserialize(const std::string& data) override;

    void TotalReset(float Original);
    void SetFinish() { IsFinished = true; }
    bool CheckIsFinished() const { return IsFinished; }
    // 0 when finished, else the seconds left (negative once overdue and not yet updated).
    float GetResidueTime() const;
    std::string GetReduceTimeInMinute() const;
    std::string GetReduceTimeInString() const;

    float OriginalTime = 0.0f;
    bool IsFinished = false;
    engine::DateTime CurTime;

private:
    double Elapsed() const;
};
