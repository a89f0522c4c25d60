/*
 * Blends the face between named sets of blend shape weights that are read from data. Show looks up
 * the target weights and sets how long they last, Advance moves the current weights towards them
 * and writes them to the head and eyebrow meshes, and when the time is up the face blends back to
 * neutral. Advance runs on each late update unless an owner steps it.
 */
#include "avatar/face/NewAvatarExpressions.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(NewAvatarExpressions);

AvatarExpressionsData AvatarExpressionsData::FromData(const DataNode& node, const ReadContext&) {
    AvatarExpressionsData data;
    for (const DataNode& entry : node.AsMap()) {
        ExpressionData expression{entry.key};
        for (const DataNode& value : entry.AsMap()) {
            const int shape =
                static_cast<int>(ParseEnum<HeadBlendShape>("BlendShape" + value.key).value_or(HeadBlendShape{}));
            // Zero covers an unknown key as well as the enum's own zero value; the weights are
            // stored from shape 1 on, so it has no place in shapeValues.
            if (shape == 0) value.Fail("an expression has no shape '" + value.key + "'");
            expression.shapeValues[shape - 1] = value.AsFloat();
        }
        data.expressions.push_back(expression);
    }
    return data;
}

std::string AvatarExpressionsData::GetRandomExpressionName() const {
    return Random::Pick(expressions).expression;
}

bool AvatarExpressionsData::GetBlendShapeValues(const std::string& name, Weights& target, bool needToExist) const {
    // Cleared first, so that an unknown name gives the neutral face, just as an empty one does.
    target = {};
    if (name.empty()) return true;
    for (const ExpressionData& entry : expressions) {
        if (!Text::EqualsIgnoreCase(entry.expression, name)) continue;
        target = entry.shapeValues;
        return true;
    }
    if (needToExist) Log::Warning("Didn't find avatar expression named '{}'..", name);
    return false;
}

void NewAvatarExpressions::Describe(Description<NewAvatarExpressions>& d) {
    d.Base<BaseAvatarExpressions>();
    d.Field("headMesh", &NewAvatarExpressions::headMesh);
    d.Field("eyeBrowMesh", &NewAvatarExpressions::eyeBrowMesh);
    d.Field("expressionsData", &NewAvatarExpressions::expressionsData);
    d.Property("expressionScale", &NewAvatarExpressions::ExpressionScale, &NewAvatarExpressions::SetExpressionScale);
    d.Field("expressionTransitionTime", &NewAvatarExpressions::expressionTransitionTime);
    d.Field("minExpressionDuration", &NewAvatarExpressions::minExpressionDuration);
}

void NewAvatarExpressions::SetupSkins(Ref<MeshRenderer> headRenderer, Ref<MeshRenderer> eyeBrowRenderer) {
    if (!headRenderer || !eyeBrowRenderer) throw ArgumentException("Head and/or eye brow renderer is null!");
    headMesh = headRenderer;
    eyeBrowMesh = eyeBrowRenderer;
    // Enabled only once both meshes are known.
    SetEnabled(true);
}

void NewAvatarExpressions::SetExpressionScale(float value) {
    expressionScale = Math::Clamp01(value);
}

void NewAvatarExpressions::OnStart() {
    // Happiness only picks the starting face here; anything between -0.5 and 0.5 brings up no
    // expression.
    if (Happiness() >= 0.5f) SetCurrentExpression(ExpressionName::Smile);
    if (Happiness() <= -0.5f) SetCurrentExpression(ExpressionName::Sad);
}

void NewAvatarExpressions::Show(const std::string& name, float holdForSeconds) {
    BlendTo(name);
    // The neutral face needs no time limit, and none is set while holdExpression is on. Otherwise
    // even a short request lasts at least minExpressionDuration.
    if (!holdExpression && !name.empty()) expressionTime = std::max(minExpressionDuration, holdForSeconds);
}

void NewAvatarExpressions::BlendTo(const std::string& name) {
    currentExpression = name;
    if (expressionsData) expressionsData->GetBlendShapeValues(name, targetShapeValues, true);
    // Starts from what the face shows now, so an expression that interrupts another causes no
    // jump.
    previousShapeValues = currentShapeValues;
    transitionTime = 0;
    // The lower bound keeps Advance from dividing by 0 when no transition time is set.
    transitionDuration = std::max(0.01f, expressionTransitionTime);
}

void NewAvatarExpressions::OnLateUpdate() {
    if (!steppedByOwner) Advance(Time::deltaTime);
}

void NewAvatarExpressions::Advance(float seconds) {
    // Decided before the time is added, so the step that passes the end still writes its values.
    const bool blending = transitionTime < transitionDuration;
    if (blending) transitionTime += seconds;
    for (int shape = 0; shape < std::ssize(currentShapeValues); shape++) {
        float& value = currentShapeValues[shape];
        if (blending) {
            value = Math::SmoothStep(previousShapeValues[shape], targetShapeValues[shape],
                                     transitionTime / transitionDuration);
        }
        // Weights are written even when nothing blends, so a new expressionScale shows on the next
        // step: a value of 0.5 at scale 0.8 gives 40. The head's shapes are numbered one higher
        // than the eyebrows' for the same entry.
        if (headMesh) headMesh->SetBlendShapeWeight(shape + 1, value * expressionScale * 100);
        if (eyeBrowMesh) eyeBrowMesh->SetBlendShapeWeight(shape, value * expressionScale * 100);
    }
    if (holdExpression || expressionTime <= 0) return;
    expressionTime -= seconds;
    // Happens once per expression, since the check above returns early from then on. The time has
    // run since Show, so it includes the blend in but not this blend out.
    if (expressionTime <= 0) BlendTo({});
}

}
