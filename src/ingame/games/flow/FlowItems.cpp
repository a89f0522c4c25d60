/*
 * Builds a ring of tappable answers for each trial and keeps them slowly turning while they float.
 * GenerateTrial clears the previous trial, lets RingItems choose the items, gets an object for
 * each through CreateItem and places it around the camera, then calls the worm back to the middle.
 * A tap travels through ObjectClicked to the listener stored for the current trial. FlowItem
 * carries the look: the factory sets its type and sprite indices first, and UpdateSprite turns
 * them into a picture. Objects are pooled, so ResetTrialObject has to undo what a trial did to
 * them.
 */
#include "ingame/games/flow/FlowItems.h"

#include "adaptation/Trial.h"
#include "content/LevelSettings.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "ingame/games/flow/FlowGame.h"
#include "ingame/games/flow/Worm.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/effects/ItemFadeOut.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

#include <numbers>

namespace WendraGame::flowgame {

namespace {

constexpr float ITEM_SIZE = 0.33f;

Vec2 LogicalOf(Ref<SceneObject> object) {
    return {GameObjectExtensions::GetLogicalPositionX(object), GameObjectExtensions::GetLogicalPositionY(object)};
}

}

WENDRA_COMPONENT(FlowItem);
WENDRA_COMPONENT(FlowTrialObject);
WENDRA_COMPONENT(FlowItemFactory);

void FlowItem::FlowItemSprite::Describe(Description<FlowItemSprite>& d) {
    d.Field("normal", &FlowItemSprite::normal);
    d.Field("highlighted", &FlowItemSprite::highlighted);
}

// The chosen index is left out, since RandomizeSprite picks it anew during play.
void FlowItem::FlowItemType::Describe(Description<FlowItemType>& d) {
    d.Field("sprites", &FlowItemType::sprites);
}

// Null when the index is out of range, which also covers an empty list. The pointer reaches into
// `sprites`, so it holds only until that list changes.
const FlowItem::FlowItemSprite* FlowItem::FlowItemType::SelectedSprite() const {
    return selectedSpriteIndex >= 0 && selectedSpriteIndex < std::ssize(sprites) ? &sprites[selectedSpriteIndex]
                                                                                 : nullptr;
}

// The upper bound is exclusive: three sprites give 0, 1 or 2. An empty list sets the index to 0
// and returns null.
const FlowItem::FlowItemSprite* FlowItem::FlowItemType::RandomizeSprite() {
    selectedSpriteIndex = sprites.empty() ? 0 : Random::Range(0, static_cast<int>(sprites.size()));
    return SelectedSprite();
}

void FlowItem::Describe(Description<FlowItem>& d) {
    d.Field("graphicObject", &FlowItem::graphicObject);
    d.Field("text", &FlowItem::text);
    d.Field("flowItemTypes", &FlowItem::flowItemTypes);
    d.Field("disabledTextColor", &FlowItem::disabledTextColor);
}

FlowItem::FlowItemType* FlowItem::SelectedFlowItemType() {
    return selectedFlowItemIndex >= 0 && selectedFlowItemIndex < std::ssize(flowItemTypes)
               ? &flowItemTypes[selectedFlowItemIndex]
               : nullptr;
}

// Keeps the current picture when there is no valid type, sprite or renderer.
void FlowItem::UpdateSprite(bool isHighlighted) {
    const FlowItemType* kind = SelectedFlowItemType();
    const FlowItemSprite* sprite = kind ? kind->SelectedSprite() : nullptr;
    if (sprite && graphicObject) graphicObject->sprite = isHighlighted ? sprite->highlighted : sprite->normal;
}

void FlowItem::OnStart() {
    UpdateSprite(false);
    if (graphicObject) {
        const Ref<Transform> picture = graphicObject->transform;
        picture->SetLocalEulerAngles({0, 0, Random::Value() * 360});
        // The new x scale is used for all three axes, so the picture ends up evenly scaled.
        picture->SetLocalScale(Vec3(picture->LocalScale().x * Random::Range(0.9f, 1.1f)));
    }
    rotationSpeed = Random::Range(-10.0f, 10.0f);
    EventDispatcher::AddEventListener<MouseEnterEvent>(sceneObject, this, &FlowItem::PointerEntered);
    EventDispatcher::AddEventListener<MouseExitEvent>(sceneObject, this, &FlowItem::PointerExited);
    // Kept here because OnUpdate overwrites the label's colour when greying it and needs this one
    // to restore it.
    if (text) clickableColor = text->color;
}

void FlowItem::OnUpdate() {
    const bool now = GameObjectExtensions::IsClickable(sceneObject);
    // The colour is written only when the state changes. This comes before the early return below,
    // so an item that does not spin still greys.
    if (now != clickable) {
        clickable = now;
        if (text) text->color = now ? clickableColor : disabledTextColor;
    }
    if (rotationSpeed == 0 || !graphicObject) return;
    // The picture is nearly round, so how far its rim has turned is how far it seems to have moved.
    const float dt = Time::deltaTime;
    unshownTurn += rotationSpeed * dt;
    const Ref<Camera> camera = Camera::Main();
    // An orthographic camera sees twice its size in height: with 1080 pixels and a size of 1, a
    // unit is 540 pixels. A picture 0.4 units wide then has a radius of 108 pixels, and one degree
    // moves its rim by about 1.9 pixels.
    const float pixelsPerUnit = camera ? static_cast<float>(Screen::Height()) / (2 * camera->orthographicSize) : 0;
    const float rim = graphicObject->WorldBounds().size.x / 2 * pixelsPerUnit;
    // A turn not shown yet stays in `unshownTurn` and is applied whole later, so the average speed
    // is kept.
    if (!spinSteps.ShowNow(std::abs(unshownTurn) * Math::DEG_TO_RAD * rim, dt)) return;
    graphicObject->transform->Rotate({0, 0, unshownTurn});
    unshownTurn = 0;
}

void FlowItem::PointerEntered(const BaseEvent&) {
    if (GameObjectExtensions::IsClickable(sceneObject)) UpdateSprite(true);
}

// An item that is no longer clickable keeps the picture it had; GenerateTrial puts the normal one
// back when the object is used again.
void FlowItem::PointerExited(const BaseEvent&) {
    if (GameObjectExtensions::IsClickable(sceneObject)) UpdateSprite(false);
}

// Returns a pooled object to a neutral state, so that nothing of the last trial shows or reacts in
// the next one.
void FlowTrialObject::ResetTrialObject() {
    if (const Ref<ItemFadeOut> fade = GetComponent<ItemFadeOut>()) {
        fade->SetAlpha(1);
        fade->SetEnabled(false);
    }
    // The pulse is stopped before the scale is set, so that it cannot leave the object at a size
    // between two beats.
    GameObjectExtensions::StopPulseAnimation(sceneObject);
    transform->SetLocalScale(Vec3(1));
    EventDispatcher::RemoveEventListeners<MouseClickedEvent>(sceneObject);
    SetItem(nullptr);
    if (text) {
        text->SetEnabled(true);
        text->text.clear();
    }
    TrialObject::ResetTrialObject();
}

void FlowItemFactory::Describe(Description<FlowItemFactory>& d) {
    d.Base<PositioningItemFactory>();
    d.Field("module", &FlowItemFactory::module);
    d.Field("textColor", &FlowItemFactory::textColor);
}

// Targets are never dropped; only distractors are cut or repeated. Without distractors the ring
// holds just the targets, whatever `minItems` says.
TrialItems FlowItemFactory::RingItems(const Trial& trial, int maxOnScreen, int minItems, MersenneTwister& rand) {
    const TrialItems targets = trial.GetTargets();
    const TrialItems distractors = trial.GetDistractors();
    TrialItems ring;
    if (!distractors.empty()) {
        int count = static_cast<int>(distractors.size());
        const int room = maxOnScreen - static_cast<int>(targets.size());
        // With 8 places, 1 target and 9 distractors there is room for 7, so the last two
        // distractors are left out. If the targets alone fill the screen, no distractor is kept at
        // this step.
        if (maxOnScreen < count + static_cast<int>(targets.size())) {
            Log::Warning("FlowGame can only show {} items, reducing distractor count from {} to {}", maxOnScreen, count,
                         room);
            count = std::max(room, 0);
        }
        ring.insert(ring.end(), distractors.begin(), distractors.begin() + count);
        // Enough distractors, some of them twice, that the ring shows at least `minItems` with one target.
        const int fill = std::max(0, minItems - static_cast<int>(ring.size()) - 1);
        // Each distractor is repeated once in order before random ones are drawn. With 2
        // distractors and `minItems` 6, the fill is 6 - 2 - 1 = 3: both again, then one at random,
        // and the target makes 6.
        for (int i = 0; i < fill; ++i)
            ring.push_back(i < std::ssize(distractors)
                               ? distractors[i]
                               : distractors[rand.genrand_int32() % static_cast<int64_t>(distractors.size())]);
    }
    ring.insert(ring.end(), targets.begin(), targets.end());
    return ring;
}

// Places the items on an ellipse around the camera and returns their objects in ring order. An
// item for which no object could be made is skipped and uses up no angle.
TrialObjects FlowItemFactory::GenerateTrial(Trial& activeTrial, const LayoutParameter& layout,
                                            ItemClickListener clickListener) {
    ResetTrialItems();
    lastLayout = layout;
    itemClickListener = std::move(clickListener);
    const Ref<Camera> camera = Camera::Main();
    // The camera drifts during play, so the ring is centred on where it is now and not on the
    // origin.
    const Vec2 centre = camera ? LogicalOf(camera->sceneObject) : Vec2(0);
    const int maxOnScreen = module ? module->levelSettings().moduleSettings.maxItemsOnScreen : 8;
    const int minItems = module ? module->levelSettings().adaptationSettings.minItems : 2;
    TrialItems ring = RingItems(activeTrial, maxOnScreen, minItems, rand);
    Random::Shuffle(ring);

    TrialObjects objects;
    std::vector<Ref<Label>> labels;
    const int count = static_cast<int>(ring.size());
    float angle = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    std::optional<int> kind;
    for (const TrialItemPtr& item : ring) {
        const Ref<BaseTrialObject> object =
            CreateItem(item, ItemOptions{.itemSize = ITEM_SIZE, .text = item->RichText(), .showText = true});
        if (!object) continue;
        // The object holds its own copy of the item, apart from the one in the trial's lists.
        object->SetItem(item->Clone());
        // Removed first, so that a reused object cannot answer one tap twice; an item that may not
        // be clicked ends up without this listener.
        EventDispatcher::RemoveEventListener<MouseClickedEvent>(object->sceneObject, this,
                                                                &FlowItemFactory::ObjectClicked);
        if (item->canClick)
            EventDispatcher::AddEventListener<MouseClickedEvent>(object->sceneObject, this,
                                                                 &FlowItemFactory::ObjectClicked);
        if (const Ref<FlowItem> look = object->GetComponent<FlowItem>()) {
            // Drawn once, at the first object that has a FlowItem, and then shared, so the ring
            // shows one type while the sprite within it varies from object to object.
            if (!kind)
                kind = look->flowItemTypes.empty() ? 0 : Random::Range(0, static_cast<int>(look->flowItemTypes.size()));
            look->selectedFlowItemIndex = *kind;
            if (FlowItem::FlowItemType* type = look->SelectedFlowItemType()) type->RandomizeSprite();
            look->UpdateSprite(false);
        }
        const float rx = Random::Range(0.5f, 0.6f);
        const float ry = Random::Range(0.45f, 0.5f);
        const float jitter = Random::Range(0.9f, 1.0f);
        GameObjectExtensions::SetObjectLayer(object->sceneObject, ObjectLayer::INGAME);
        GameObjectExtensions::SetLogicalPosition(object->sceneObject, centre.x + rx * std::cos(angle),
                                                 centre.y + ry * std::sin(angle));
        if (object->text) labels.push_back(object->text);
        objects.push_back(object);
        // The jitter only shortens a step, so the last item cannot run into the first. With 4
        // items a step is 81 to 90 degrees, the last lies at most 270 degrees on, and at least 90
        // stay free.
        angle += 2 * std::numbers::pi_v<float> / static_cast<float>(count) * jitter;
    }
    // Done after the loop, because it takes the labels of the whole ring together.
    ItemTextResizer::NormalizeTextSize(labels);

    if (module && module->worm) {
        const Ref<Worm> worm = module->worm;
        // The worm keeps its own depth; only x and y come from the ring's centre.
        worm->SetTargetLogicalPosition({centre.x, centre.y, worm->transform->Position().z});
        worm->SetState(Worm::WormState::IDLE);
        module->cameraSpeed = FlowGame::DEFAULT_CAMERA_SPEED;
    }
    return objects;
}

void FlowItemFactory::ObjectClicked(const BaseEvent& e) {
    // A copy, because the answer may lead to the next trial.
    if (const ItemClickListener listener = itemClickListener) listener(e);
}

// Returns null for a null item. Otherwise it prefers a pooled object and adds one to the pool only
// when none can be reused.
Ref<BaseTrialObject> FlowItemFactory::CreateItem(TrialItemPtr item, const ItemOptions& options) {
    if (!item) return nullptr;
    EnsureTemplate();
    Ref<BaseTrialObject> trialObject = ReusePooledObject(item);
    if (!trialObject) trialObject = AddPooledObject();
    const Ref<SceneObject> object = trialObject->sceneObject;
    PutInTrial(trialObject, item);
    object->name = "ItemObject " + item->name;
    if (!options.text.empty() && options.showText && trialObject->text) {
        SetText(object, options.text, OverrideFont());
        // A reused label may still be transparent or switched off, so both are put right along
        // with the new text.
        trialObject->text->color.a = 1;
        trialObject->text->SetEnabled(true);
    }
    object->tag = GameObjectType::INGAME;
    return trialObject;
}

}
