#pragma once

#include "engine/base/Enum.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class MeshRenderer;

WENDRA_ENUM(ExpressionName, int32_t, Normal, Laugh, Smile, Sad, Disappointed, Angry, Surprised, Nervous, Furious);

/// Shows a feeling on the avatar's face for a while. An avatar keeps the one kind that fits its model.
class BaseAvatarExpressions : public Component {
public:
    static constexpr float DEFAULT_EXPRESSION_DURATION = 1.5f;

    static void Describe(Description<BaseAvatarExpressions>& d);

    /// From -1 to 1.
    float Happiness() const { return happiness; }
    virtual void SetHappiness(float value);

    /// Names ignore letter case; an empty one is the neutral face.
    void SetCurrentExpression(const std::string& name, float holdForSeconds = DEFAULT_EXPRESSION_DURATION) {
        Show(name, holdForSeconds);
    }
    void SetCurrentExpression(ExpressionName expression, float holdForSeconds = DEFAULT_EXPRESSION_DURATION) {
        Show(EnumName(expression), holdForSeconds);
    }
    void SetRandomHappyExpression(float holdForSeconds);
    void SetRandomSadExpression(float holdForSeconds);
    void SetRandomAngryExpression(float holdForSeconds);

    /// While set, the expression does not wear off.
    bool holdExpression = false;
    /// Set by an owner that calls `Step` whenever it poses the figure: the face then keeps still between its poses,
    /// so that an expression wearing off is drawn with the pose rather than in frames of its own.
    bool steppedByOwner = false;
    /// Moves the expression on by that many seconds at once.
    void Step(float seconds) { Advance(seconds); }

protected:
    virtual void Show(const std::string& name, float holdForSeconds) = 0;
    /// Lets the expression blend and wear off for that long.
    virtual void Advance(float seconds) = 0;

private:
    float happiness = 0;
};

/// The legacy face, which is more or less happy, and slowly relaxes.
class AvatarExpressions : public BaseAvatarExpressions {
public:
    void SetHappiness(float value) override;

protected:
    void Show(const std::string& name, float holdForSeconds) override;
    void Advance(float seconds) override;
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<MeshRenderer> skin;
    float holdExpressionFor = 0;
};

}
