#pragma once

#include "engine/base/Curve.h"
#include "ingame/levelsummary/LevelSummaryBase.h"

namespace WendraGame {

class Image;
class Label;
class StarsAnim;
struct Sprite;

/// The plain summary: stars, a verdict, the coins and the share of right answers. It closes by itself.
class LevelSummary : public LevelSummaryBase {
public:
    static void Describe(Description<LevelSummary>& d);

    Routine ShowSummaryRoutine(std::shared_ptr<GameLevel> currentLevel,
                               std::shared_ptr<LevelResultStats> resultStats) override;

private:
    void OnCreate() override;
    void ShowVerdict(const GameLevel* level, bool passed, int stars);
    /// Returns how many seconds the counting takes.
    float CountCoins(int coins);
    void ShowDetails(const LevelResultStats& resultStats);
    /// Stays while the feedback is spoken and at least a few seconds, and then removes the summary. A routine of this
    /// summary's own, so that it ends when the summary is destroyed first.
    Routine StayAWhile();

    Ref<Label> coinsText;
    Ref<Label> passedText;
    Ref<Label> percentageText;
    Ref<Label> failReason;
    Ref<StarsAnim> starsAnim;
    Ref<SceneObject> starsHolder;
    Ref<SceneObject> coinsHolder;
    /// From half right to all right.
    Gradient percentageGradient;
    bool showPassedText = true;
    Ref<Image> bgImage;
    /// For the editions that have a look of their own.
    std::shared_ptr<Sprite> replacementBackground;
};

}
