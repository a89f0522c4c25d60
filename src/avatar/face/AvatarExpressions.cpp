/*
 * Reduces an expression to one happiness number from -1 to 1 and shows it through two blend shapes
 * on the head. Requests by name or by enum value reach Show, which sets the number and a hold
 * time. Advance, run on each update or by an owner's steps, lets the hold run out and then moves
 * the number back to 0.
 */
#include "avatar/face/AvatarExpressions.h"

#include "avatar/BaseAvatar.h"
#include "engine/base/Random.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(AvatarExpressions);

namespace {

/// Per second: a child gets over a disappointment sooner than a joy.
constexpr float JOY_FADE = 0.15f;
// From full strength, joy takes about 6.7 seconds to fade and sorrow 2.5.
constexpr float SORROW_FADE = 0.4f;

float HappinessOf(const std::string& name) {
    using enum ExpressionName;
    // A name that is no expression counts as Normal and gives 0.
    const ExpressionName expression = ParseEnum<ExpressionName>(name, true).value_or(Normal);
    if (expression == Smile || expression == Laugh) return 1;
    return expression == Sad || expression == Disappointed || expression == Angry ? -1 : 0;
}

}

void BaseAvatarExpressions::Describe(Description<BaseAvatarExpressions>& d) {
    d.Property("happiness", &BaseAvatarExpressions::Happiness, &BaseAvatarExpressions::SetHappiness);
    d.Field("holdExpression", &BaseAvatarExpressions::holdExpression);
}

void BaseAvatarExpressions::SetHappiness(float value) {
    happiness = Math::Clamp(value, -1, 1);
}

void BaseAvatarExpressions::SetRandomHappyExpression(float holdForSeconds) {
    SetCurrentExpression(Random::Chance(0.7f) ? ExpressionName::Smile : ExpressionName::Laugh, holdForSeconds);
}

void BaseAvatarExpressions::SetRandomSadExpression(float holdForSeconds) {
    SetCurrentExpression(Random::Chance(0.5f) ? ExpressionName::Sad : ExpressionName::Disappointed, holdForSeconds);
}

void BaseAvatarExpressions::SetRandomAngryExpression(float holdForSeconds) {
    SetCurrentExpression(Random::Chance(0.7f) ? ExpressionName::Angry : ExpressionName::Furious, holdForSeconds);
}

void AvatarExpressions::SetHappiness(float value) {
    BaseAvatarExpressions::SetHappiness(value);
    if (!skin) return;
    // At least one of the two weights is 0: a happiness of 0.6 gives Happy 60 and Sad 0, and -0.4
    // gives Happy 0 and Sad 40.
    skin->SetBlendShapeWeight(BaseAvatar::Happy, std::max(Happiness(), 0.0f) * 100);
    skin->SetBlendShapeWeight(BaseAvatar::Sad, std::max(-Happiness(), 0.0f) * 100);
}

void AvatarExpressions::Show(const std::string& name, float holdForSeconds) {
    SetHappiness(HappinessOf(name));
    holdExpressionFor = holdForSeconds;
}

void AvatarExpressions::OnStart() {
    if (const auto head = sceneObject->FindDescendant("HeadModel")) skin = head->GetComponent<MeshRenderer>();
    // A happiness set before the skin was found has not reached the face yet.
    SetHappiness(Happiness());
}

void AvatarExpressions::OnUpdate() {
    if (!steppedByOwner) Advance(Time::deltaTime);
}

void AvatarExpressions::Advance(float seconds) {
    // Tested before time is taken off, so the step that uses up the hold does not fade yet.
    // holdExpression also stops the countdown, so any time left is still there when it is cleared.
    const bool held = holdExpression || holdExpressionFor > 0;
    if (!holdExpression) holdExpressionFor -= seconds;
    // Shown on every step, since a clip may have left the face otherwise.
    const float fade = Happiness() > 0 ? JOY_FADE : SORROW_FADE;
    SetHappiness(Math::MoveTowards(Happiness(), 0, held ? 0 : fade * seconds));
}

}
