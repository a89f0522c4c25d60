// Every screen that a child or an adult waits on, with when it waits: every game's test level once its first trial
// waits for the child, and every screen around the levels. The idle benchmarks measure each of them, with no window
// (IdleScenes.cpp) and in a real one (WindowIdle.cpp).
#pragma once

#include "TrialReady.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "content/GameLevel.h"
#include "core/run/Game.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scenes.h"
#include "ingame/levelsummary/CountingSummary.h"
#include "levelselector/map/MapScreen.h"
#include "shell/GameConstants.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace WendraGame {

struct IdleScreen {
    const char* scene;
    /// When the screen waits for the child; null for "at once".
    std::function<bool()> ready = TrialReady::TakesAnswers;
    /// The benchmark's name, where one scene shows more than one screen; the scene's otherwise.
    const char* name = nullptr;
    /// Done before the scene loads.
    std::function<void()> prepare = {};

    std::string Name() const { return name ? name : scene; }
};

namespace IdleScreenReady {

inline bool MapOpen() {
    return MapScreen::Instance() && MapScreen::Instance()->EnableInputs();
}

inline bool AdventureMapOpen() {
    return AdventureMapLevelSelector::HasInstance() && AdventureMapLevelSelector::Instance()->EnableInputs();
}

/// The scene is in and its module started.
inline bool Opened() {
    return !Game::IsLoadingNextModule() && Game::Instance() && Game::Instance()->CurrentSceneName() != SceneName::none;
}

/// A level's summary that waits for the child's tap at its end, from its template, over the game's first trial once
/// that waits for the child, as a level of seven right answers and one wrong one ends. It waits once it has counted
/// the answers (the avatar summary's end button is on show, to skip the counting, from the start) and what it throws
/// up once at its end has come down. `ofLevel`: shown for a level, which the avatar summary would close by itself 20
/// seconds after its count, within the time measured; without one it waits for the tap.
inline std::function<bool()> SummaryShown(const char* summaryTemplate, bool ofLevel = true) {
    return [summaryTemplate, ofLevel, summary = Ref<CountingSummary>()]() mutable {
        if (summary) {
            // Such as the confetti of a level that went well.
            if (summary->Phase() != CountingSummary::LevelSummaryPhase::end) return false;
            return std::ranges::none_of(summary->GetComponentsInChildren<ParticleSystem>(),
                                        [](const Ref<ParticleSystem>& p) { return !p->loop && p->IsPlaying(); });
        }
        if (!TrialReady::TakesAnswers()) return false;
        summary = Instantiate(summaryTemplate)->GetComponent<CountingSummary>();
        summary->StartRoutine(summary->ShowSummaryRoutine(
            ofLevel ? std::make_shared<GameLevel>("ClassicGame") : nullptr,
            std::make_shared<LevelResultStats>(
                LevelResultStats{.levelPassed = true, .answersCorrect = 7, .answersWrong = 1, .rewardCoins = 12})));
        return false;
    };
}

}

inline const std::vector<IdleScreen>& IdleScreens() {
    using namespace IdleScreenReady;
    static const std::vector<IdleScreen> screens = {
        {"PlayerSelector", nullptr},
        {.scene = "PlayerSelector",
         .ready = Opened,
         .name = "PlayerSelectorTerms",
         .prepare = [] { GameConstants::SelectEdition(GameID::WendraLearnEditable); }},
        {"LoginScreen", Opened},
        {"NewPlayerForm", Opened},
        {"PlayerAvatarCustomization", Opened},
        {"DeskLevelSelector", nullptr},
        {"ListLevelSelector", nullptr},
        {"StarsLevelSelector", nullptr},
        {"MapScreen", MapOpen},
        {"AdventureMapLevelSelector", AdventureMapOpen},
        {"ShopScreen", Opened},
        {"StickerBook", Opened},
        {.scene = "ClassicGame",
         .ready = SummaryShown("LevelSummaryCorrectAndWrong"),
         .name = "SummaryCorrectAndWrong"},
        {.scene = "ClassicGame", .ready = SummaryShown("LevelSummaryAvatar", false), .name = "SummaryAvatar"},
        {"LearnedLettersScreen", Opened},
        {"ProgressFeedback", Opened},
        {"AuditoryDetection"},
        {"BalloonGame"},
        {"BaseWritingGame"},
        {"BubbleGame"},
        {"ClassicGame"},
        {"ClimbingGame"},
        {"CookingGame", TrialReady::KitchenStepBegun},
        {"DialogueGame", TrialReady::DialogueShown()},
        {"DiggingGame"},
        {"FlashingTextGame"},
        {"FlashingWordsGame"},
        {"FlashlightGame"},
        {"FlowGame"},
        {"FreestyleForming"},
        {"FrogGame"},
        {"HurdlingGame"},
        {"JoinDemo"},
        {"Karaoke"},
        {"LadderGame"},
        {"LetterSoundTest"},
        {"LetterTracingGame"},
        {"MemoryGame"},
        {"MemoryTaskColours"},
        {"MicrophoneRecorderGame"},
        {"MinimalPairDemo"},
        {"PhonologyTaskUI"},
        {"PhonologyTest"},
        {"PhonologyTestLarge"},
        {"PictureIdentificationGame"},
        {"PictureLocationGame", TrialReady::PictureWaitsForPlace},
        {"PictureMatchingGame"},
        {"PirateGame"},
        {"PlainClassicGame"},
        {"QuestionnaireGame", TrialReady::QuestionShown},
        {"QuizGame"},
        {"SectionPicking", TrialReady::SectionsPickable},
        {"SegmentationTask", TrialReady::PinsAdjustable},
        {"SelectionDemo"},
        {"SentenceForming"},
        {"ShootingRangeGame"},
        {"SoundAssemblyGame"},
        {"StarGame"},
        {"StoryGame"},
        {"TempleGame"},
        {"TrainGame"},
        {"WordJoining"},
    };
    return screens;
}

}
