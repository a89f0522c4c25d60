#pragma once

#include "ingame/trial/BaseTrialBehaviour.h"

#include <optional>

namespace WendraGame {

/// A game whose answers are places in a text. It tells the robot and the wisp where the next one is.
class ITextClickingModule {
public:
    struct RobotClick {
        Ref<SceneObject> target;
        /// In screen pixels.
        Vec2 position;
    };

    virtual ~ITextClickingModule() = default;

    /// Empty when there is nothing to click.
    virtual std::optional<RobotClick> GetRobotClickPosition() = 0;
    virtual Ref<WispTarget> GetWispTarget() = 0;
};

/// The trial behaviour of an ITextClickingModule.
class TextClickingTrialBehaviour : public BaseTrialBehaviour {
public:
    Ref<WispTarget> GetWispTarget() override;
    /// The answers are places in the text, which no answer object stands for.
    Ref<BaseTrialObject> GetTargetAnswerObject(bool, bool) override { return nullptr; }
};

}
