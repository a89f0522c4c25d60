/*
 * Animates the carts of a train and makes them for trial items. The factory first asks its pool
 * for a cart and clones a template only when it gets none, then puts either kind into the trial
 * the same way. MarkAnswer and ResetTrialObject only set flags, markers and the clock;
 * AnimateTrainCart, called once a frame, turns them into movement.
 */
#include "ingame/games/traingame/TrainGameItems.h"

#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ingame/wisp/WispTarget.h"
#include "ui/objects/GameObjectExtensions.h"

#include <cmath>

namespace WendraGame {

WENDRA_COMPONENT(TrainTrialObject);
WENDRA_COMPONENT(TrainGameItemFactory);

void TrainTrialObject::Describe(Description<TrainTrialObject>& d) {
    d.Field("correctMarker", &TrainTrialObject::correctMarker);
    d.Field("wrongMarker", &TrainTrialObject::wrongMarker);
    d.Field("swingAnimCurve", &TrainTrialObject::swingAnimCurve);
    d.Field("wheels", &TrainTrialObject::wheels);
}

void TrainTrialObject::AnimateTrainCart(float trainSpeed) {
    // From 350 degrees, a trainSpeed of 0.4 adds 20 and wraps to 10. One subtraction is enough
    // while a step stays under 360 degrees.
    WheelRotation += 50 * trainSpeed;
    if (WheelRotation > 360) WheelRotation -= 360;
    for (const Ref<SceneObject>& wheel : wheels)
        if (wheel) wheel->transform->SetLocalEulerAngles({0, 0, WheelRotation});

    // The phase comes from the cart's x position, so the sway stops when the cart does. The angle
    // stays within one degree either way.
    const float sway = std::sin((transform->Position().x + 100) * swayPhaseMul);
    transform->SetLocalEulerAngles({sway, 0, 0});
    // Pulsing is tested first, so a right answer hides a swing that has not ended. The scale moves
    // between 0.975 and 1.025 of origScale.
    if (Pulsing) {
        time += 10 * Time::deltaTime;
        transform->SetLocalScale(origScale * (1 + 0.025f * std::sin(time)));
    } else if (wrongAnswerAnim) {
        time += Time::deltaTime;
        if (time < 1) {
            // Replaces the sway set above for as long as the swing lasts.
            transform->SetLocalEulerAngles({5 * swingAnimCurve.Evaluate(time), 0, 0});
        } else {
            wrongAnswerAnim = false;
            transform->SetLocalRotation(Quat(1, 0, 0, 0));
        }
    }
}

void TrainTrialObject::MarkAnswer(bool correct) {
    Marked = true;
    if (correctMarker) correctMarker->SetActive(correct);
    if (wrongMarker) wrongMarker->SetActive(!correct);
    Pulsing = correct;
    if (!correct) {
        wrongAnswerAnim = true;
        // The swing and the pulse share this clock; zero starts the swing curve from its
        // beginning, also on a second wrong answer.
        time = 0;
    }
}

void TrainTrialObject::ResetTrialObject() {
    SimpleTrialObject::ResetTrialObject();
    if (correctMarker) correctMarker->SetActive(false);
    if (wrongMarker) wrongMarker->SetActive(false);
    Pulsing = false;
    Marked = false;
    wrongAnswerAnim = false;
    time = 0;
}

void TrainGameItemFactory::Describe(Description<TrainGameItemFactory>& d) {
    d.Base<ItemFactory>();
    d.Field("cartPrefabsLong", &TrainGameItemFactory::cartPrefabsLong);
    d.Field("cartPrefabsShort", &TrainGameItemFactory::cartPrefabsShort);
}

void TrainGameItemFactory::OnCreate() {
    ItemFactory::OnCreate();
    variantCounter = cartPrefabsLong.empty() ? 0 : Random::Range(0, static_cast<int>(cartPrefabsLong.size()));
}

const std::vector<Ref<TrainTrialObject>>& TrainGameItemFactory::CurrentTemplates() const {
    // The long list also stands in when no short carts exist. It may itself be empty, so callers
    // check.
    return UseShortTrainCarts && !cartPrefabsShort.empty() ? cartPrefabsShort : cartPrefabsLong;
}

float TrainGameItemFactory::GetCurrentCartLength() const {
    const auto& templates = CurrentTemplates();
    if (templates.empty() || !templates.front()) return 1;
    return GameObjectExtensions::GetBounds(templates.front()->sceneObject, true, true).size.x;
}

Ref<BaseTrialObject> TrainGameItemFactory::CreateItem(TrialItemPtr item) {
    Ref<BaseTrialObject> cart = ReusePooledObject(item);
    if (!cart) {
        const auto& templates = CurrentTemplates();
        if (templates.empty()) throw InvalidOperationException("The train has no carts to make");
        // The counter runs on across both lists and the modulo fits it to the one in use: with
        // three templates, 4 gives index 1, then 5 gives 2 and 6 gives 0. Reused carts do not
        // advance it.
        const Ref<TrainTrialObject> chosen = templates[variantCounter++ % templates.size()];
        cart = trialItemPool.emplace_back(Clone(Ref<BaseTrialObject>(chosen)));
        cart->sceneObject->SetActive(true);
        ResetItemObject(cart);
    }
    PutInTrial(cart, item);
    if (item) cart->sceneObject->name = "TrainCart " + item->name;
    cart->sceneObject->GetOrAddComponent<WispTarget>();
    if (item && item->itemType != ItemType::TEXT && !item->RichText().empty())
        SetText(cart->sceneObject, item->RichText(), OverrideFont());
    return cart;
}

}
