/*
 * Holds what the robots share: the switch that enables them, the watchdog that times them, the
 * tally of chosen kinds of game and the weighted random click. Marks stand in a static list while
 * they are enabled; ClickRandomClickable takes them in scene order, drops those that cannot be
 * clicked now and draws one by weight. ClickingRobot does nothing but repeat that draw. The tally
 * is static too, so it is common to all robots and outlives any single one.
 */
#include "devtools/robots/Robot.h"

#include "avatar/customization/SkinColorChooser.h"
#include "devtools/batch/RobotBatchRunner.h"
#include "devtools/robots/Watchdog.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/Description.h"
#include "ingame/IngameModuleFinder.h"
#include "shell/Tolvani.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(TestRobotClickable);
WENDRA_COMPONENT(ClickingRobot);
WENDRA_COMPONENT(RobotButton);
WENDRA_COMPONENT(TestPlayerKeycode);

void Robot::OnCreate() {
    const Ref<Tolvani> game = Tolvani::TolvaniInstance();
    // The switch is read when the robot is created; without a game instance it starts disabled.
    SetEnabled(game && game->testRobotActive());
}

void Robot::OnEnable() {
    const Ref<Watchdog> watchdog = sceneObject->GetOrAddComponent<Watchdog>();
    watchdog->timeoutValue = robotIdleTimeout;
    watchdog->SetEnabled(true);
    // The listener is added only to a watchdog that has none, so a robot that is enabled again
    // does not add a second one. In a batch run a timeout then ends the run through Exit(false).
    if (RobotRunner::RobotBatchRunner::isRunning && !watchdog->WatchdogTimeoutListeners.HasListeners())
        watchdog->WatchdogTimeoutListeners.Add([] { RobotRunner::RobotBatchRunner::Exit(false); });
}

void Robot::OnDisable() {
    StopAllRoutines();
    if (const Ref<Watchdog> watchdog = GetComponent<Watchdog>()) watchdog->SetEnabled(false);
}

namespace {

/// The scene of the kind of game; none for a kind that this build cannot play.
std::optional<std::string> SceneOfKind(IngameModule kind) {
    // Generic is ruled out before the lookup, and a kind whose lookup throws ends up the same way,
    // so callers have one test for both.
    if (kind == IngameModule::Generic) return std::nullopt;
    try {
        return EnumName(IngameModuleFinder::GetGameModuleScene(kind));
    } catch (const NotSupportedException&) {
        return std::nullopt;
    }
}

}

int Robot::TimesChosen(IngameModule kind) {
    const std::optional<std::string> scene = SceneOfKind(kind);
    if (!scene) return std::numeric_limits<int>::max();
    const auto found = chosenKinds.find(*scene);
    return found == chosenKinds.end() ? 0 : found->second;
}

void Robot::NoteChosen(IngameModule kind) {
    const std::optional<std::string> scene = SceneOfKind(kind);
    // The count from before this choice is compared: the first time a scene comes up, 0 > 0 is
    // false and the count becomes 1; the second time, 1 > 0 is true. A kind without a scene counts
    // as repeated and leaves the tally alone.
    lastChoiceRepeated = !scene || chosenKinds[*scene]++ > 0;
}

void Robot::ClickObject(Ref<SceneObject> object) {
    // A dispatcher takes precedence over a widget even when it is inactive; then nothing is
    // clicked and no warning is logged. The warning is for objects that have neither.
    if (const auto dispatcher = object->GetComponentInChildren<EventDispatcher>(Inactive::Include)) {
        if (dispatcher->IsActiveAndEnabled()) dispatcher->NotifyMouseClicked();
    } else if (const auto widget = object->GetComponentInChildren<Selectable>(Inactive::Include)) {
        if (widget->IsActiveAndEnabled() && widget->IsInteractable()) EventSystem::Click(widget->sceneObject);
    } else {
        Log::Warning("Wisp/Robot didn't find a way to click an item!");
    }
}

bool Robot::ClickRandomClickable() {
    std::vector<Ref<TestRobotClickable>> clickTargets = TestRobotClickable::AllEnabled();
    // This filters a copy, so the shared list stays whole. Weights of 0 or less must go before the
    // sum, since a negative one would shift the draw for the others.
    std::erase_if(clickTargets, [](const Ref<TestRobotClickable>& target) {
        return target->ClickProbability <= 0 || !GameObjectExtensions::IsVisibleToPlayer(target->sceneObject, false) ||
               !target->IsClickable();
    });

    float total = 0;
    for (const Ref<TestRobotClickable>& target : clickTargets)
        total += target->ClickProbability;
    // Each weight is taken off the drawn number until it falls below 0. With weights 1 and 3 and a
    // draw of 2.5, the first leaves 1.5 and the second -1.5, so the second is clicked. Once below
    // 0 the number stays there, so if a Click returns false the marks after it are tried in turn.
    float drawn = Random::Range(0.0f, total);
    for (const Ref<TestRobotClickable>& target : clickTargets) {
        drawn -= target->ClickProbability;
        if (drawn < 0 && target->Click()) return true;
    }
    return false;
}

void TestRobotClickable::Describe(Description<TestRobotClickable>& d) {
    d.Field("ClickProbability", &TestRobotClickable::ClickProbability);
    d.Operation("SetClickProbability", &TestRobotClickable::SetClickProbability);
}

namespace {

/// Where a component comes in a depth-first walk of the loaded scenes: its root's place among all roots, then each
/// object's place among its siblings; an object's own components (after a 0) come before its children (after a 1).
/// Empty when its object is not in a loaded scene.
std::vector<size_t> PlaceInTheScenes(const Component& component, const std::vector<Ref<SceneObject>>& roots) {
    // The path is collected from the component up to its root and then reversed. For the second
    // component on the third child of the first root, 1, 0, 2, 1, 0 is pushed, which reads 0, 1,
    // 2, 0, 1 from the root down.
    std::vector<size_t> place;
    const SceneObject* object = component.sceneObject.Get();
    const auto& own = object->ComponentList();
    place.push_back(static_cast<size_t>(
        std::ranges::find_if(own, [&](const auto& listed) { return listed.get() == &component; }) - own.begin()));
    place.push_back(0);
    for (; object->Parent(); object = object->Parent().Get()) {
        const auto& siblings = object->Parent()->ChildList();
        place.push_back(static_cast<size_t>(
            std::ranges::find_if(siblings, [&](const auto& sibling) { return sibling.get() == object; }) -
            siblings.begin()));
        place.push_back(1);
    }
    const auto root = std::ranges::find(roots, object, &Ref<SceneObject>::Get);
    if (root == roots.end()) return {};
    place.push_back(static_cast<size_t>(root - roots.begin()));
    std::ranges::reverse(place);
    return place;
}

}

std::vector<Ref<TestRobotClickable>> TestRobotClickable::AllEnabled() {
    if (enabledMarks.empty()) return {};
    const std::vector<Ref<SceneObject>> roots = SceneObject::AllRoots();
    std::vector<std::pair<std::vector<size_t>, TestRobotClickable*>> placed;
    for (TestRobotClickable* mark : enabledMarks) {
        std::vector<size_t> place = PlaceInTheScenes(*mark, roots);
        if (!place.empty()) placed.emplace_back(std::move(place), mark);
    }
    // Places compare number by number from the root down, and no two components share one, so the
    // pointers do not decide the order. The result follows the scene tree, not the order in which
    // marks were enabled.
    std::ranges::sort(placed);
    std::vector<Ref<TestRobotClickable>> marks;
    for (const auto& [place, mark] : placed)
        marks.emplace_back(mark);
    return marks;
}

void TestRobotClickable::OnEnable() {
    // The list holds plain pointers, so a mark has to leave it in OnDisable. A subclass that
    // overrides either method must call this class's, or the list goes wrong.
    enabledMarks.push_back(this);
}

void TestRobotClickable::OnDisable() {
    std::erase(enabledMarks, this);
}

bool TestRobotClickable::IsClickable() const {
    const auto dispatcher = GetComponentInChildren<EventDispatcher>(Inactive::Include);
    if (dispatcher && dispatcher->IsActiveAndEnabled() && dispatcher->IsClickable()) return true;
    if (const auto slider = GetComponentInChildren<ColorSlider>(); slider && slider->IsActiveAndEnabled()) return true;
    const auto button = GetComponentInChildren<Button>(Inactive::Include);
    return button && button->IsActiveAndEnabled() && button->IsInteractable();
}

// Looks for something to click but does not ask whether it is enabled; ClickRandomClickable asks
// IsClickable beforehand. A slider gets a random colour value instead of a click.
bool TestRobotClickable::Click() {
    if (const auto dispatcher = GetComponentInChildren<EventDispatcher>(Inactive::Include))
        dispatcher->NotifyMouseClicked();
    else if (const auto slider = GetComponentInChildren<ColorSlider>())
        slider->PickColor(Random::Value());
    else if (const auto button = GetComponentInChildren<Button>(Inactive::Include))
        button->onClick.Raise();
    else
        return false;
    return true;
}

void ClickingRobot::Describe(Description<ClickingRobot>& d) {
    d.Field("delay", &ClickingRobot::delay);
}

void ClickingRobot::OnEnable() {
    Robot::OnEnable();
    StartRoutine(RunRobot());
}

Routine ClickingRobot::RunRobot() {
    if (delay > 0) co_await Seconds(delay);
    // The loop has no exit of its own; it ends when OnDisable stops the robot's routines.
    while (true) {
        ClickRandomClickable();
        co_await NextFrame();
        // The second draw gathers the marks anew, so it sees what the first click opened or closed
        // in the meantime.
        ClickRandomClickable();
        co_await Seconds(Random::Range(0.0f, 0.5f));
    }
}

void RobotButton::Describe(Description<RobotButton>& d) {
    d.Operation("OnClick", &RobotButton::OnClick);
}

void RobotButton::OnClick() {
    Tolvani::TolvaniInstance()->ToggleTestRobot();
}

}
