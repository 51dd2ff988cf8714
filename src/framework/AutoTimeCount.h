#pragma once

#include <functional>
#include <string>

#include "framework/AutoTimeBase.h"

// A countdown advanced by its owner with frame seconds; its text form is the whole seconds left.
class AutoTimeCount : public AutoTimeBase {
public:
    AutoTimeCount(float time, std::function<void()> cb);

    // True once finished; the callback runs on the update that finishes it, and only then.
    bool Update(float SecTime) override;
    void Reset() override;
    std::string Serialization() override;
    // A count of 0 or less gives a finished timer; the time left never exceeds OriginalTime.
    void Deserialize(const std::string& data) override;

    // As Update without the answer; a negative time is ignored.
    void ReduceTime(float time);
    bool CheckIsFinished() const { return IsFinished; }
    float GetResidueTime() const { return ResidueTime; }
    float GetReduceTime() const { return ResidueTime; }
    std::string GetReduceTimeInString() const;
    void TotalReset(float Original);
    // Lowers the duration; the time left is cut to it, the finished state is kept.
    void TempReset(float time);
    void SetResidueTime(float time);
    // Finished without a callback.
    void SetFinish();

    float OriginalTime = 0.0f;
    float ResidueTime = 0.0f;
    bool IsFinished = false;
};
