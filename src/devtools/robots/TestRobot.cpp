/*
 * Plays a trial game with three routines side by side: one answers or replays, one plays cards and
 * one closes the instructions. OnStart draws the chance of a right answer and finds the game; the
 * routines start only once a trial behaviour is known. Each answering pass tries the marked
 * clickables first and turns to the replay button or an answer only if none was clicked.
 */
#include "devtools/robots/TestRobot.h"

#include "engine/base/Random.h"
#include "engine/scene/Description.h"
#include "ingame/instructions/LevelInstructions.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/Tolvani.h"
#include "ui/menus/MenuManager.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(TestRobot);

namespace {

constexpr float STRONG_PERFORMANCE = 0.8f;
constexpr float REPLAY_CHANCE = 0.25f;

bool RobotIsOn() {
    const Ref<Tolvani> game = Tolvani::TolvaniInstance();
    return game && game->testRobotActive();
}

}

void TestRobot::Describe(Description<TestRobot>& d) {
    d.Field("performanceChance", &TestRobot::performanceChance);
    d.Field("performanceDistribution", &TestRobot::performanceDistribution);
}

void TestRobot::OnEnable() {
    Robot::OnEnable();
    StartRobot();
}

void TestRobot::OnStart() {
    performanceChance = GetWeighedRandomVal();
    Module = GameModule::FindModule<BaseTrialGame>();
    if (Module) trialBehaviour = Module->trialBehaviour();
    StartRobot();
}

float TestRobot::GetWeighedRandomVal() const {
    if (performanceDistribution.keys.empty()) return performanceChance;
    // The draw is spread evenly over the curve's length and the curve turns it into a chance: with
    // the default keys, a draw at 0.8 of the length gives 0.95.
    return performanceDistribution.Evaluate(Random::Value() * performanceDistribution.Duration());
}

void TestRobot::StartRobot() {
    // Before OnStart has found the trial behaviour, the call from OnEnable starts nothing. On a
    // later enabling that same call restarts the routines that OnDisable stopped.
    if (!trialBehaviour) return;
    StartRoutine(TryToFindTargetAnswer());
    StartRoutine(TryToUseCards());
    StartRoutine(TryToCloseLevelInstructions());
}

Wait TestRobot::PauseBetweenTries() {
    return Seconds(Random::Range(0.0f, TARGET_SEARCH_INTERVAL));
}

Routine TestRobot::TryToFindTargetAnswer() {
    while (RobotIsOn()) {
        if (trialBehaviour && !ClickRandomClickable()) {
            if (WantsReplay())
                ClickObject(Module->replayButton());
            else
                Answer();
        }
        co_await PauseBetweenTries();
    }
}

bool TestRobot::WantsReplay() const {
    const Ref<SceneObject> button = Module->replayButton();
    // The chance is drawn last, so about one in four of the passes in which a replay is possible
    // takes it.
    return Module->levelSettings().analysisSettings.levelIntention != LevelIntention::DEMO && button &&
           button->ActiveInHierarchy() && GameObjectExtensions::IsClickable(button) && Random::Chance(REPLAY_CHANCE);
}

void TestRobot::Answer() {
    const Ref<BaseTrialObject> answer = trialBehaviour->GetTargetAnswerObject(DetermineCorrectness());
    if (answer && answer->sceneObject->ActiveInHierarchy()) ClickObject(answer->sceneObject);
}

bool TestRobot::DetermineCorrectness() const {
    if (Random::Chance(performanceChance)) return true;
    // Below 0.8 a failed draw is simply a mistake. From 0.8 up it is one only while the target has
    // no mistake on record; after that the same failed draw still gives a right answer.
    if (performanceChance < STRONG_PERFORMANCE) return false;

    const TrialItems& items = trialBehaviour->activeTrialItems;
    const auto target = std::ranges::find_if(items, &TrialItem::IsTarget);
    const int* mistakes = target != items.end() ? Module->itemMistakes().TryGet((*target)->name) : nullptr;
    return mistakes && *mistakes > 0;
}

Routine TestRobot::TryToUseCards() {
    const Ref<CardHolderPanel> panel = Module ? Module->CardPanel() : nullptr;
    if (!panel) co_return;
    while (panel) {
        co_await Seconds(Random::Range(5.0f, 10.0f));
        // The panel can go away during the pause, so it is tested again before use.
        if (!panel) co_return;
        const std::vector<Ref<CardIconHolder>> usable = panel->GetUsableCards();
        if (!usable.empty()) panel->UseCard(usable[Random::Range(0, static_cast<int>(usable.size()))]);
    }
}

Routine TestRobot::TryToCloseLevelInstructions() {
    while (RobotIsOn()) {
        const Ref<SceneObject> menu = MenuManager::Instance()->GetTopmostMenu();
        if (menu && menu->GetComponent<LevelInstructions>()) MenuManager::Instance()->BackToPreviousMenu();
        co_await Seconds(3);
    }
}

}
