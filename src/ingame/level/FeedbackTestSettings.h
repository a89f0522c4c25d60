#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class GameLevel;

WENDRA_ENUM(FeedbackTestLevel, int32_t, UseDefaultFeedback = -1, NoFeedback = 0, ShowCorrectRepeat = 1,
            ForceCorrectRepeat = 2, ShowCorrectNoRepeat = 3, ForceCorrectNoRepeat = 4, AllCorrectRepeat = 5,
            AllCorrectNoRepeat = 6);

/// Beside a trial game, chooses the feedback of the level that the game plays when its scene is started directly.
class FeedbackTestSettings : public Component {
public:
    using TestLevel = FeedbackTestLevel;

    static void Describe(Description<FeedbackTestSettings>& d);

    void ApplySettings(GameLevel& level) const;

    TestLevel testLevel = TestLevel::ForceCorrectRepeat;
};

}
