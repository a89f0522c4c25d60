#pragma once

#include "avatar/face/AvatarExpressions.h"

#include <array>
#include <map>

namespace WendraGame {

/// The blend shapes of the new model's heads, in their order. The brows have the same ones without the first.
WENDRA_ENUM(HeadBlendShape, int32_t, BlendShapeBlink, BlendShapeLaugh, BlendShapeAngry, BlendShapeSurprised,
            BlendShapePerplexed, BlendShapeDisappointed, BlendShapeSad, BlendShapeShout, BlendShapeSniff,
            BlendShapeTongueOut, BlendShapeAteSomethingVile, BlendShapeTaste, BlendShapeEat1);

/// What each expression is made of.
struct AvatarExpressionsData {
    /// Entry k is the weight, from 0 to 1, of shape k + 1: blinking is no part of an expression.
    using Weights = std::array<float, static_cast<size_t>(HeadBlendShape::BlendShapeEat1)>;

    struct ExpressionData {
        std::string expression;
        Weights shapeValues{};
    };

    /// From a map of expressions, each a map from shapes, named without their prefix, to weights.
    static AvatarExpressionsData FromData(const struct DataNode& node, const struct ReadContext& context);

    std::string GetRandomExpressionName() const;
    /// Whether the name is known. The weights are those of the neutral face when it is empty or not known.
    bool GetBlendShapeValues(const std::string& name, Weights& target, bool needToExist) const;

    std::vector<ExpressionData> expressions;
};

/// The new model's face, which blends from one named expression to the next and back to neutral.
class NewAvatarExpressions : public BaseAvatarExpressions {
public:
    static void Describe(Description<NewAvatarExpressions>& d);

    void SetupSkins(Ref<MeshRenderer> headRenderer, Ref<MeshRenderer> eyeBrowRenderer);
    void SetRandomExpression() { SetCurrentExpression(expressionsData->GetRandomExpressionName()); }
    const std::string& CurrentExpression() const { return currentExpression; }
    /// How strongly expressions show, from 0 to 1.
    float ExpressionScale() const { return expressionScale; }
    void SetExpressionScale(float value);

    float expressionTransitionTime = 0.25f;
    float minExpressionDuration = 0;

protected:
    void Show(const std::string& name, float holdForSeconds) override;
    void Advance(float seconds) override;
    void OnCreate() override { SetEnabled(headMesh && eyeBrowMesh); }
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void BlendTo(const std::string& name);

    Ref<MeshRenderer> headMesh;
    Ref<MeshRenderer> eyeBrowMesh;
    std::shared_ptr<AvatarExpressionsData> expressionsData;
    float expressionScale = 1;
    std::string currentExpression;
    AvatarExpressionsData::Weights currentShapeValues{}, targetShapeValues{}, previousShapeValues{};
    float transitionTime = 0;
    float transitionDuration = 0;
    float expressionTime = 0;
};

}
