#pragma once

#include "core/util/DataAssets.h"
#include "data/TrialResult.h"
#include "ingame/items/objects/BaseTrialObject.h"

namespace WendraGame {

/// Says how long a child should be given to read a text. It goes by a speed from 0 to 1 that is kept in the player's
/// progress, rises a little with each trial that is right at once, and falls twice as much with any other.
class ReadingSpeedAjuster {
public:
    ReadingSpeedAjuster();

    /// From 0 up, a speed to use in place of the player's, which is then left alone.
    float FixedValue() const { return fixedValue; }
    void SetFixedValue(float value);

    void UpdateValue(TrialResult result);
    /// In seconds, and never under a half.
    float GetValue(const TrialObjects& trialItems) const;
    float GetValue(int characterCount, int wordCount) const;
    /// The speed in use.
    float GetRawSpeedValue() const;

private:
    std::shared_ptr<ScriptableCurve> scriptableCurve;
    float fixedValue = -1;
};

}
