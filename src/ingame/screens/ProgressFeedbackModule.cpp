/*
 * Turns announced points into stored totals and then plays them as growing bars. AddProgress
 * gathers points in a static list while other screens are running, and OnStart takes the list
 * over, sets the bars to where they stood before and stores the new totals. Only then does
 * GrowBars begin, so leaving during the animation loses no progress. Letters are the exception
 * among the kinds: their total is counted from the player's knowledge, not added up from points.
 */
#include "ingame/screens/ProgressFeedbackModule.h"

#include "adaptation/PlayerKnowledge.h"
#include "content/ProgressCounters.h"
#include "core/run/Game.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Text.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/screens/LearnedLettersScreen.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(ProgressFeedbackModule);

using namespace ProgressCounters;

namespace {

constexpr Color FULL_BAR = Color::FromHex(0xFDFF81);

void Store(int progressType, int value, DataChangeImportance importance) {
    // Replaces the stored total of that kind, so callers pass the new sum and not the gain.
    PlayerHandler::CurrentPlayer()->progress()->PutToDictionary(ProgressID::ProgressFeedback, progressType, value,
                                                                importance);
}

bool IsFull(const Slider& bar) {
    return bar.Value() >= bar.maxValue;
}

}

void ProgressFeedbackModule::Describe(Description<ProgressFeedbackModule>& d) {
    d.Base<GameModule>();
    d.Field("bars", &ProgressFeedbackModule::bars);
    d.Field("sound1", &ProgressFeedbackModule::sound1);
    d.Field("sound2", &ProgressFeedbackModule::sound2);
    d.Field("barFullFanfare", &ProgressFeedbackModule::barFullFanfare);
    d.Field("particles", &ProgressFeedbackModule::particles);
    d.Operation("FillBar", &ProgressFeedbackModule::FillBar);
}

void ProgressFeedbackModule::AddProgress(int progressType) {
    // The list grows on demand, since points can come in before any bars exist. A first point of
    // kind 3 makes it 0, 0, 0, 1.
    if (progressType >= std::ssize(increaseToTypes)) increaseToTypes.resize(progressType + 1);
    increaseToTypes.at(progressType)++;
}

void ProgressFeedbackModule::OnStart() {
    std::vector<int> points = std::exchange(increaseToTypes, {});
    // Gives every bar an entry, zero if nothing was announced, and drops kinds that have no bar.
    points.resize(bars.size());

    const int lettersKnown = LearnedLettersScreen::GetLettersKnownInAnyCase();
    for (int type = 0; type < std::ssize(bars); type++) {
        Slider& bar = *bars[type];
        bar.maxValue = static_cast<float>(GetMaxValue(type));
        // Knowledge already includes the new letters, so their points are taken off: 12 known with
        // 2 new start at 10. The other kinds have not been stored yet and start at their old
        // value, which is why this loop runs before StorePoints.
        bar.SetValue(static_cast<float>(type == LETTERS ? lettersKnown - points[type] : GetCurrentValue(type)));
        SetNumber(bar, points[type]);
    }
    // StorePoints compares every kind with its maximum, letters included, so the letters are
    // stored first.
    Store(LETTERS, lettersKnown, DataChangeImportance::Normal);
    const bool progressThrough = StorePoints(points);
    StartRoutine(GrowBars(points, progressThrough));
}

bool ProgressFeedbackModule::StorePoints(const std::vector<int>& points) {
    bool gained = false;
    bool allFull = true;
    for (int type = 0; type < std::ssize(points); type++) {
        if (type != LETTERS && points[type] > 0) {
            Store(type, GetCurrentValue(type) + points[type], DataChangeImportance::Critical);
            gained = true;
        }
        allFull = allFull && GetCurrentValue(type) >= GetMaxValue(type);
    }
    // Letters do not count as a gain here. Without a point of another kind the result is false,
    // even if every bar is full.
    return gained && allFull;
}

// The points are taken by value because OnStart, which owns the original, returns while this is
// still waiting.
Routine ProgressFeedbackModule::GrowBars(std::vector<int> points, bool progressThrough) {
    for (size_t type = 0; type < bars.size(); type++) {
        while (points[type] > 0) {
            // Points beyond a full bar are counted down without a wait. A bar at 9 of 10 with 3
            // points grows once, and its number then drops to 0 at once.
            if (!IsFull(*bars[type])) co_await GrowByOne(bars[type]);
            SetNumber(*bars[type], --points[type]);
        }
    }
    if (!progressThrough) co_return;
    co_await RealSeconds(2);
    // The hook is empty until it has been set, and calling an empty std::function throws.
    if (OpenCompletionBanner()) OpenCompletionBanner()();
}

Routine ProgressFeedbackModule::GrowByOne(Ref<Slider> bar) {
    co_await RealSeconds(1);
    bar->GetComponent<AnimationPlayer>()->Play();
    sound1->Play();
    co_await RealSeconds(1);
    sound2->Play();
    bar->SetValue(bar->Value() + 1);
    // GrowBars passes only bars that are not full yet, so a bar gets its fanfare just once.
    if (IsFull(*bar)) barFullFanfare->Play();

    // Read after the value has changed, so the sparks start at the new end of the fill. The point
    // is converted to the particle system's own space.
    const std::array<Vec3, 4> corners = bar->fill->WorldCorners();
    const Vec3 tip = particles->transform->InverseTransformPoint((corners[2] + corners[3]) / 2.0f);
    for (int spark = 0; spark < 10; spark++)
        particles->Emit({.position = tip, .velocity = Vec3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0)});
}

void ProgressFeedbackModule::SetNumber(Slider& bar, int number) {
    const SceneObject& parts = *bar.sceneObject;
    const Ref<SceneObject> badge = parts.FindDescendant("Number");
    badge->SetActive(number > 0);
    // The badge may have been switched off just above, so the search has to include inactive
    // objects.
    badge->GetComponentInChildren<Label>(Inactive::Include)->text = std::to_string(number);

    if (!IsFull(bar)) return;
    parts.FindDescendant("Background")->GetComponent<Graphic>()->color = FULL_BAR;
    parts.FindDescendant("barfullparticles")->SetActive(true);
    parts.FindDescendant("feather")->SetActive(true);
}

void ProgressFeedbackModule::FillBar(int progressType) {
    Store(progressType, GetMaxValue(progressType), DataChangeImportance::Critical);
    // Storing the maximum is not enough for letters, because OnStart overwrites it with the number
    // of known ones. Raising each capital by 5 lifts it over the threshold of 4.
    if (progressType == LETTERS) {
        for (const std::string& letter : GameSettings::generalSettings.letterScreenLetters)
            PlayerKnowledge::IncreaseItemKnowledge(Text::ToUpper(letter), 5);
    }
    Game::Instance()->ActivateModule(SceneName::ProgressFeedback, true);
}

}
