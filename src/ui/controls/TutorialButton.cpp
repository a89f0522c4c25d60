/*
 * Shows hints over a button while it can be pressed and its hint is still unseen, and glides a
 * tutorial object to its target. OnCreate finds what reports presses and whether they are
 * possible, OnUpdate puts that test and the player's progress together, and a press while the
 * hints show goes through Close, which records the key and destroys the hints and the component.
 * TutorialSelection works apart from this, with one tween.
 */
#include "ui/controls/TutorialButton.h"

#include "engine/base/Log.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Description.h"
#include "engine/tween/Tween.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "ui/input/EventDispatcher.h"

namespace WendraGame {
namespace {

PlayerProgress* CurrentProgress() {
    const auto& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress().get() : nullptr;
}

}

WENDRA_COMPONENT(TutorialButton);
WENDRA_COMPONENT(TutorialSelection);

void TutorialButton::Describe(Description<TutorialButton>& d) {
    d.Field("key", &TutorialButton::key);
    d.Field("prereqKey", &TutorialButton::prereqKey);
    d.Field("tutorialObjectPrefabs", &TutorialButton::tutorialObjectPrefabs);
}

void TutorialButton::OnCreate() {
    // A button with neither dispatcher nor widget gets this test, so its hints stay hidden unless
    // a caller supplies its own.
    std::function<bool()> test = [] { return false; };
    if (const auto dispatcher = GetComponentInChildren<EventDispatcher>(Inactive::Include)) {
        EventDispatcher::AddEventListener<MouseClickedEvent>(dispatcher->sceneObject, this, &TutorialButton::OnPressed);
        test = [dispatcher] { return dispatcher->IsClickable(); };
    } else if (const auto widget = GetComponentInChildren<Selectable>(Inactive::Include)) {
        if (const Ref<Button> button = widget.As<Button>()) button->onClick.Add(this, &TutorialButton::OnPressed);
        if (const Ref<Toggle> toggle = widget.As<Toggle>())
            toggle->onValueChanged.Add(this, [this](bool on) {
                if (on) OnPressed();
            });
        test = [widget] { return widget->IsInteractable(); };
    } else if (!isClickableMethod) {
        Log::Info("{} not clickable", sceneObject->name);
    }
    // A test set before creation is kept; the press listeners above are attached all the same.
    if (!isClickableMethod) isClickableMethod = test;
}

void TutorialButton::OnUpdate() {
    PlayerProgress* progress = CurrentProgress();
    if (!progress) return;
    const auto seen = [&](TutorialKey hint) { return progress->ListContains(ProgressID::playerTutorial, hint); };
    if (seen(key)) {
        ShowHints(false);
        Destroy(this);
    } else {
        ShowHints(isClickableMethod() && (prereqKey == TutorialKey::NONE || seen(prereqKey)));
    }
}

void TutorialButton::ShowHints(bool shown) {
    // Acts on a change alone, so no clone is made before the first showing. The clones are then
    // kept: with 2 prefabs the first showing makes indexes 0 and 1, and a later one starts at 2
    // and makes none.
    if (std::exchange(tutorialObjectsActive, shown) == shown) return;
    for (size_t i = tutorialObjectInstances.size(); i < tutorialObjectPrefabs.size(); ++i) {
        if (!tutorialObjectPrefabs[i])
            throw ArgumentException(
                fmt::format("Tutorial prefab (index {}) not set for tutorial button {}", i, sceneObject->name));
        tutorialObjectInstances.push_back(Clone(tutorialObjectPrefabs[i], sceneObject));
    }
    for (const Ref<SceneObject>& hint : tutorialObjectInstances)
        hint->SetActive(shown);
}

void TutorialButton::OnPressed() {
    // A press that comes before the hints show, say with the prerequisite still unseen, does not
    // count as having seen them.
    if (tutorialObjectsActive) Close();
}

void TutorialButton::Close() {
    if (PlayerProgress* progress = CurrentProgress()) progress->AddToList(ProgressID::playerTutorial, key, true);
    for (const Ref<SceneObject>& hint : tutorialObjectInstances)
        Destroy(hint);
    Destroy(this);
}

void TutorialSelection::Describe(Description<TutorialSelection>& d) {
    d.Field("target", &TutorialSelection::target);
    d.Field("moveTime", &TutorialSelection::moveTime);
    d.Field("pointer", &TutorialSelection::pointer);
}

void TutorialSelection::OnStart() {
    // The callback holds its own copy of the pointer reference and so needs nothing from this
    // component.
    TweenPosition(transform, target->Position(), moveTime).OnComplete([shown = pointer] { shown->SetActive(true); });
}

}
