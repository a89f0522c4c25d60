/*
 * Turns a trial's answers into floating balloons and passes a pick on to the captain and the game.
 * The factory cuts and shuffles the items, gives each a slot, and fills the slot with a balloon
 * that already floats there, an idle one from the pool or a new one; what is left over flees. New
 * balloons start with an invisible label and not clickable, so a later step has to fade the label
 * in and enable clicks. The trial object on each balloon keeps label colour, item and hit state in
 * step, and its reset must run before a balloon is used again. Clicks go through the factory's
 * current listener, while the item behaviour works out right or wrong from the balloon's item.
 */
#include "ingame/games/pirate/PirateItems.h"

#include "adaptation/AdaptationBase.h"
#include "avatar/BaseAvatar.h"
#include "avatar/face/AvatarExpressions.h"
#include "content/GameLevel.h"
#include "engine/animation/Animator.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "engine/text/WorldLabel.h"
#include "ingame/games/pirate/HotAirBalloon.h"
#include "ingame/games/pirate/PirateGame.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>

namespace WendraGame::pirategame {

WENDRA_COMPONENT(PirateGameItemFactory);
WENDRA_COMPONENT(PirateTrialObject);
WENDRA_COMPONENT(PirateGameItemBehaviour);

void PirateGameItemFactory::Describe(Description<PirateGameItemFactory>& d) {
    d.Base<ItemFactory>();
    d.Field("maxBalloonLimit", &PirateGameItemFactory::maxBalloonLimit);
    d.Field("module", &PirateGameItemFactory::module);
    d.Field("terrainCamera", &PirateGameItemFactory::terrainCamera);
    d.Field("cloudLevel", &PirateGameItemFactory::cloudLevel);
}

// The warning comes only when an item is really left over. With a limit of 4, two targets and five
// distractors give both targets and the first two distractors, while two and two pass silently.
TrialItems PirateGameItemFactory::ItemsThatFit(const Trial& trial, int limit) {
    const TrialItems targets = trial.GetTargets();
    const TrialItems distractors = trial.GetDistractors();
    TrialItems chosen;
    for (const TrialItems* part : {&targets, &distractors}) {
        for (const TrialItemPtr& item : *part) {
            if (std::ssize(chosen) >= limit) {
                Log::Warning("Unable to create all the {} + {} items, since the maximum count limit is {} items",
                             targets.size(), distractors.size(), limit);
                return chosen;
            }
            chosen.push_back(item);
        }
    }
    return chosen;
}

TrialObjects PirateGameItemFactory::GenerateTrial(Trial& activeTrial, ItemClickListener clickListener) {
    ResetTrialItems();
    // Cut to what the layout has room for before shuffling, so that it is distractors that stay out, never a target.
    const auto& settings = module->levelSettings().adaptationSettings;
    TrialItems items =
        ItemsThatFit(activeTrial, SlotCount(settings.maxItems, settings.itemCountMultiplier, maxBalloonLimit));
    Random::Shuffle(items);
    return InitializeBalloons(items, std::move(clickListener));
}

// Makes a list of null items, which the other overload lays out as balloons with empty signs. A
// negative count gives none.
TrialObjects PirateGameItemFactory::InitializeBalloons(int balloonCount, ItemClickListener clickListener) {
    return InitializeBalloons(TrialItems(std::max(balloonCount, 0)), std::move(clickListener));
}

// For example, 3 items times 1 gives 3, rounded up to 4 so that slots come in pairs; 5 times 2
// gives 10, which a limit of 8 cuts to 8. The limit is applied last, so an odd limit can still
// give an odd count.
int PirateGameItemFactory::SlotCount(int maxItems, int itemCountMultiplier, int limit) {
    int most = maxItems * itemCountMultiplier;
    if (most % 2 != 0) ++most;
    return std::min(limit, most);
}

// With 4 slots, a field of view of 50 and an aspect of 1.5, which is clamped to 1.4, the step is
// 1.4 * 50 / 5 = 14 degrees. Slots 0 to 3 then lie at -7, 7, -21 and 21 degrees.
Vec3 PirateGameItemFactory::SlotPosition(int i, int slots, const Camera& camera, Vec3 cloudLevelPosition) {
    const Transform& view = *camera.transform;
    // Depth of the cloud level along the view, not the straight distance to it, so a cloud level
    // off to one side does not push the balloons further away.
    const float distance = glm::dot(cloudLevelPosition - view.Position(), view.Forward());
    const float step = Math::Clamp(camera.Aspect(), 1, 1.4f) * camera.fieldOfView / float(slots + 1);
    // Integer division puts slots 0 and 1 in the first pair, 2 and 3 in the second; the half step
    // keeps the centre of the view free.
    float angle = step * (float(i / 2) + 0.5f);
    if (i % 2 == 0) angle = -angle;
    const Vec3 direction = Math::AngleAxis(angle, view.Up()) * view.Forward();
    Vec3 position = view.Position() + direction * distance;
    // The height replaces whatever the camera's tilt gave. The bit test yields high, low, low,
    // high for slots 0 to 3, which from one side to the other reads low, high, low, high: 2.5 or 7
    // units above the cloud level.
    position.y = cloudLevelPosition.y + HEIGHT_ABOVE_CLOUDS + (((i + 1) & 2) == 0 ? HIGH_SLOT : LOW_SLOT);
    return position;
}

TrialObjects PirateGameItemFactory::InitializeBalloons(const TrialItems& selected, ItemClickListener clickListener) {
    // Too many items are only logged here; the clamp on the count below drops the ones without a
    // slot.
    if (std::ssize(selected) > maxBalloonLimit)
        Log::Error("Maximum balloon count exceeded: {} > {}", selected.size(), maxBalloonLimit);
    // An empty listener keeps the one set earlier.
    if (clickListener) itemClickListener = std::move(clickListener);
    const auto& settings = module->levelSettings().adaptationSettings;
    // Slots depend on the level's settings and not on this trial's item count, so positions stay
    // the same from trial to trial and floating balloons can be matched to them.
    const int slots = SlotCount(settings.maxItems, settings.itemCountMultiplier, maxBalloonLimit);
    const int count = std::clamp(static_cast<int>(selected.size()), 0, slots);
    std::vector<Ref<HotAirBalloon>> candidates = VisibleBalloons();
    const Camera& camera = *(terrainCamera ? terrainCamera : Camera::Main());

    TrialObjects result;
    std::vector<Ref<Label>> labels;
    for (int i = 0; i < count; ++i) {
        const TrialItemPtr& item = selected[i];
        const Vec3 position = SlotPosition(i, slots, camera, cloudLevel->Position());
        // A balloon counts as being in the slot within 0.05 units. Active balloons come first in
        // the candidates, so they are preferred to pooled ones.
        const auto reusable = std::ranges::find_if(candidates, [&](const Ref<HotAirBalloon>& balloon) {
            return balloon && !balloon->isHit && !balloon->IsFleeing() && !balloon->IsRising() &&
                   glm::distance(balloon->transform->Position(), position) < BALLOON_REUSE_DISTANCE;
        });
        Ref<HotAirBalloon> balloon;
        if (reusable != candidates.end()) {
            balloon = *reusable;
            // Taken out of the candidates, because those that remain after the loop are sent away.
            candidates.erase(reusable);
            const Ref<PirateTrialObject> trialObject = balloon->GetComponent<PirateTrialObject>();
            trialObject->SetItemState(TrialItemState::DISABLED);
            balloon->SetText(item ? item->RichText() : "");
            trialObject->SetItem(item);
        } else {
            balloon = CreateItemBalloon(item, position, itemClickListener);
            std::erase(candidates, balloon);
            // During a trial the value is a short 0.2; otherwise each balloon draws its own
            // between 2 and 2.5, so that they do not rise in step.
            balloon->StartRisingAnimation(module->activeTrial() ? RISE_IN_TRIAL : Random::Range(RISE_LEAST, RISE_MOST));
        }
        const Ref<PirateTrialObject> trialObject = balloon->GetComponent<PirateTrialObject>();
        // Results are in slot order: the object at index i floats in slot i.
        result.push_back(trialObject);
        SetTrialItemParent(balloon->sceneObject, true, Keep::WorldPose);
        if (const Ref<Label> label = balloon->tmp()) labels.push_back(label);
    }
    for (auto left = candidates.rbegin(); left != candidates.rend(); ++left) {
        const Ref<HotAirBalloon>& balloon = *left;
        if (!balloon) continue;
        // The side it flees to follows from the sign of its world x. One that already flees or
        // drops keeps its course.
        if (!balloon->IsFleeing() && !balloon->IsDropping())
            balloon->StartFleeingAnimation(balloon->transform->Position().x >= 0, false);
        // Leaves the trial's set but keeps its world pose, so that it does not jump while it flies
        // off.
        SetTrialItemParent(balloon->sceneObject, false, Keep::WorldPose);
    }
    // Unweighted: a short word on a sign already has room to spare, and takes all the size it can.
    ItemTextResizer::NormalizeRichTextSize(labels, false);
    return result;
}

std::vector<Ref<HotAirBalloon>> PirateGameItemFactory::VisibleBalloons() const {
    std::vector<Ref<HotAirBalloon>> visible;
    for (const TrialObjects* list : {&activeTrialObjects, &trialItemPool}) {
        for (const Ref<BaseTrialObject>& object : *list) {
            if (!object || object->ItemState() == TrialItemState::DEACTIVATED) continue;
            const Ref<HotAirBalloon> balloon = object->GetComponent<HotAirBalloon>();
            if (balloon && !balloon->IsRising() && !balloon->IsFleeing() && !balloon->IsDropping())
                visible.push_back(balloon);
        }
    }
    return visible;
}

// Takes the first idle balloon of the pool, or adds one to it, and sets it up at the given world
// position with its label hidden. The listener passed in only decides whether a new balloon
// subscribes to clicks; the clicks themselves go to itemClickListener.
Ref<HotAirBalloon> PirateGameItemFactory::CreateItemBalloon(TrialItemPtr item, Vec3 position,
                                                            ItemClickListener clickListener) {
    Ref<HotAirBalloon> balloon;
    for (const Ref<BaseTrialObject>& object : trialItemPool) {
        // A deactivated object may still be finishing a flight, drop or rise, so the balloon's own
        // state is checked as well.
        if (!object || object->ItemState() != TrialItemState::DEACTIVATED) continue;
        const Ref<HotAirBalloon> idle = object->GetComponent<HotAirBalloon>();
        if (!idle || idle->IsFleeing() || idle->IsDropping() || idle->IsRising()) continue;
        ResetItemObject(object);
        // No longer deactivated, so the next search in the same layout skips this balloon and
        // finds another.
        object->SetItemState(TrialItemState::DISABLED);
        GameObjectExtensions::SetClickable(object->sceneObject, false);
        balloon = idle;
        break;
    }
    if (!balloon) {
        const Ref<BaseTrialObject> object = AddPooledObject();
        balloon = object->GetComponent<HotAirBalloon>();
        if (!balloon) {
            Log::Error("{} cannot be used as a HotAirBalloon", itemTemplate->sceneObject->name);
            return nullptr;
        }
        // Subscribed once, when the object is made. Doing it on every use would deliver one click
        // several times.
        if (clickListener)
            EventDispatcher::AddEventListener<MouseClickedEvent>(object->sceneObject, this,
                                                                 &PirateGameItemFactory::ObjectClicked);
        object->ResetTrialObject();
        object->SetItemState(TrialItemState::DISABLED);
    }
    balloon->sceneObject->SetParent(ItemsPoolHolder(), Keep::WorldPose);
    balloon->transform->SetPosition(position);
    balloon->sceneObject->tag = GameObjectType::INGAME;
    // A leftover hit or movement would carry over into the new trial, so it stops here rather than
    // show a balloon in a wrong state.
    if (balloon->isHit || balloon->IsFleeing() || balloon->IsDropping() || balloon->IsRising())
        throw InvalidOperationException(fmt::format(
            "Balloon should be resetted, but for some reason it's not! Fleeing: {}, hit: {}, dropping: {}, rising: {}",
            balloon->IsFleeing(), balloon->isHit, balloon->IsDropping(), balloon->IsRising()));
    balloon->GetComponent<PirateTrialObject>()->SetItem(item);
    // The fade has to stop first, or it would go on changing the alpha that is set to zero next.
    balloon->StopTextFade();
    balloon->SetTextAlpha(0);
    if (item) {
        balloon->SetText(item->RichText());
        SetOverrideFont(balloon->tmp(), OverrideFont());
    } else {
        balloon->SetText("");
    }
    GameObjectExtensions::SetClickable(balloon->sceneObject, false);
    return balloon;
}

Ref<BaseTrialObject> PirateGameItemFactory::CreateItem(TrialItemPtr item) {
    const Ref<HotAirBalloon> balloon = CreateItemBalloon(std::move(item), Vec3(0), nullptr);
    return balloon ? balloon->GetComponent<PirateTrialObject>() : nullptr;
}

void PirateGameItemFactory::ObjectClicked(const BaseEvent& e) {
    // A copy, because the answer may lead to the next trial.
    if (const ItemClickListener listener = itemClickListener) listener(e);
}

void PirateTrialObject::Describe(Description<PirateTrialObject>& d) {
    d.Base<BaseTrialObject>();
    d.Field("TextColor", &PirateTrialObject::TextColor);
}

// Looked up on first use and kept; while none is found, each call looks again.
Ref<HotAirBalloon> PirateTrialObject::Balloon() {
    if (!m_balloon) m_balloon = GetComponent<HotAirBalloon>();
    return m_balloon;
}

void PirateTrialObject::SetIsDisabled(bool value) {
    _isDisabled = value;
    UpdateFontTint();
}

void PirateTrialObject::SetItem(TrialItemPtr item) {
    // The name is read before the item is moved away on the next line.
    sceneObject->name = item ? item->name : "-";
    BaseTrialObject::SetItem(std::move(item));
}

void PirateTrialObject::Activate() {
    TrialObject::Activate();
    SetIsDisabled(false);
}

void PirateTrialObject::Disable() {
    TrialObject::Disable();
    SetIsDisabled(true);
}

// Multiplies red, green and blue by 0.6 when disabled, so white becomes 0.6 grey. Alpha comes from
// the balloon and not from TextColor, so a hidden label stays hidden when its tint changes.
void PirateTrialObject::UpdateFontTint() {
    const Ref<HotAirBalloon> balloon = Balloon();
    if (!balloon || !balloon->tmp()) return;
    Color color = TextColor;
    if (_isDisabled) color = {color.r * DISABLED_SHADE, color.g * DISABLED_SHADE, color.b * DISABLED_SHADE, color.a};
    color.a = balloon->TextAlpha();
    // A running fade is paused around the colour change and then resumed, so that the two do not
    // overwrite each other.
    if (balloon->IsTextFading()) {
        balloon->StopTextFade();
        balloon->tmp()->color = color;
        balloon->RestartTextFade();
    } else {
        balloon->tmp()->color = color;
    }
}

// Undoes what a shot or a trial left behind: item, tilt, label, hit flag, collider and explosion.
// CreateItemBalloon throws if the hit flag is still set.
void PirateTrialObject::ResetTrialObject() {
    GameObjectExtensions::SetClickable(sceneObject, false);
    SetItem(nullptr);
    transform->SetLocalRotation(Math::NO_ROTATION);
    if (const Ref<HotAirBalloon> balloon = Balloon()) {
        balloon->StopTextFade();
        balloon->SetTextAlpha(0);
        balloon->isHit = false;
        if (const Ref<Collider> collider = GetComponent<Collider>()) collider->SetEnabled(true);
        if (balloon->exploder) balloon->exploder->ResetExploder();
    }
    BaseTrialObject::ResetTrialObject();
}

void PirateGameItemBehaviour::OnCreate() {
    BaseItemBehaviour::OnCreate();
    m_pirateGameModule = baseModule.As<PirateGame>();
}

// Without a captain, or without an avatar on his balloon, both references stay null and
// ItemClicked leaves out his reaction.
void PirateGameItemBehaviour::OnStart() {
    if (!m_pirateGameModule || !m_pirateGameModule->pirateCaptain) return;
    if (const Ref<BaseAvatar> captain = m_pirateGameModule->pirateCaptain->GetComponentInChildren<BaseAvatar>()) {
        m_pirateCaptainAnimator = captain->GetAnimator();
        pirateExpressions = captain->GetComponentInChildren<BaseAvatarExpressions>(Inactive::Include);
    }
}

void PirateGameItemBehaviour::ItemClicked(const BaseEvent& e) {
    BaseItemBehaviour::ItemClicked(e);
    const Ref<HotAirBalloon> balloon = e.sender ? e.sender->GetComponent<HotAirBalloon>() : nullptr;
    // A balloon without an item has no right or wrong, so neither captain nor listeners hear of
    // it.
    if (!balloon || !balloon->Item()) return;
    const bool wasCorrect = balloon->Item()->IsTarget();
    if (m_pirateCaptainAnimator)
        m_pirateCaptainAnimator->SetTrigger(wasCorrect ? PIRATE_FAIL_TRIGGER_ID : PIRATE_SUCCEED_TRIGGER_ID);
    if (pirateExpressions) {
        if (wasCorrect)
            pirateExpressions->SetCurrentExpression(ExpressionName::Angry);
        else
            pirateExpressions->SetRandomHappyExpression(HAPPY_EXPRESSION_SECONDS);
    }
    BalloonClickedListeners.Raise(balloon, wasCorrect);
}

// Blocks clicks and fades the label, but leaves the balloon itself in the sky. It keeps its world
// pose on leaving the trial's set, so the next layout can find it in its slot.
void PirateGameItemBehaviour::DisableTrialItem(Ref<SceneObject> itemObject, float, float) {
    SetCanClickItem(itemObject, false);
    GameObjectExtensions::SetClickable(itemObject, false);
    if (const Ref<HotAirBalloon> balloon = itemObject->GetComponent<HotAirBalloon>())
        balloon->FadeText(true, LABEL_FADE_SECONDS, 0);
    baseModule->trialItemFactory()->SetTrialItemParent(itemObject, false, Keep::WorldPose);
}

}
