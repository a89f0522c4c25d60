// Whole frames at 1280x720 of the screens around the games while something on them moves: a screen coming in, a
// figure turned or dressed, a card bought, a walk along the shop's stall, a sticker stuck on, a summary flying in, a
// list scrolled, a switch from one screen to the next. Each row runs in a process of its own, as a game can be started
// only once in a process, so the rows can be repeated and filtered freely. The time is a frame's, on average over the
// row's frames; the counters give the whole process's processor time a frame (the rasteriser's threads included), the
// median frame and the longest.
#include "IdleCpu.h"
#include "TrialReady.h"
#include "accounts/creation/PlayerAvatarCustomization.h"
#include "adaptation/PlayerKnowledge.h"
#include "content/GameLevel.h"
#include "core/run/Game.h"
#include "economy/cards/Card.h"
#include "economy/shop/ShopCard.h"
#include "economy/shop/ShopContents.h"
#include "economy/shop/ShopScreen.h"
#include "economy/stickers/StickerBook.h"
#include "economy/stickers/StickerBookScreen.h"
#include "engine/base/Bytes.h"
#include "engine/input/Input.h"
#include "engine/platform/ThreadPool.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Scenes.h"
#include "ingame/levelsummary/LevelSummaryBase.h"
#include "ingame/screens/LearnedLettersScreen.h"
#include "ingame/screens/ProgressFeedbackModule.h"
#include "ingame/screens/RewardScreen.h"
#include "levelselector/map/MapScreen.h"
#include "player/logs/MiniLogs.h"
#include "shell/GameConstants.h"
#include "support/TemporaryHome.h"
#include "support/game/PlayerFixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

namespace WendraGame {
namespace {

/// One row: a screen and what moves on it.
struct MovingScreen {
    const char* name;
    /// Sets the screen up and brings it to the moment the measured frames begin; false when it never got there.
    std::function<bool(Harness&)> start;
    /// Before each measured frame, by its number from 0: the input that keeps the screen moving.
    std::function<void(Harness&, int)> during = {};
    int frames = 200;
    /// The screen needs a saved player who is the current one.
    bool player = true;
};

/// Loads the scene, waits at most 30 seconds for `ready`, and then `settle` seconds more.
bool Open(Harness& harness, const char* scene, const std::function<bool()>& ready = {}, double settle = 0) {
    harness.StartScene(scene);
    if (ready && !harness.RunUntil(ready)) return false;
    harness.Run(settle);
    return true;
}

bool Opened() {
    return !Game::IsLoadingNextModule() && Game::Instance() && Game::Instance()->CurrentSceneName() != SceneName::none;
}

/// The pointer goes down at `from` on frame `first`, slides to `to` over `frames` frames, and comes up.
void SlideOn(int frame, int first, Vec2 from, Vec2 to, int frames) {
    if (frame < first || frame > first + frames) return;
    const float along = static_cast<float>(frame - first) / static_cast<float>(frames);
    Input::FeedMouseMove(Math::Lerp(from, to, along));
    if (frame == first) Input::FeedMouseButton(0, true);
    if (frame == first + frames) Input::FeedMouseButton(0, false);
}

/// A tap on frame `at` on what `find` gives then: down that frame, up the frame after.
void TapOn(Harness& harness, int frame, int at, const std::function<Ref<SceneObject>()>& find) {
    if (frame == at + 1) Input::FeedMouseButton(0, false);
    if (frame != at) return;
    if (const Ref<SceneObject> object = find()) {
        Input::FeedMouseMove(harness.ScreenPointOf(object));
        Input::FeedMouseButton(0, true);
    }
}

/// A level's summary from its template, started over the game's first trial once that waits for the child, as a
/// level of seven right answers and one wrong one ends. As in a level, it is made hidden while the level plays, and
/// shown on the first measured frame.
bool SummaryOverClassic(Harness& harness, const char* summaryTemplate) {
    if (!Open(harness, "ClassicGame", TrialReady::TakesAnswers)) return false;
    const Ref<SceneObject> made = Instantiate(summaryTemplate);
    made->SetActive(false);
    const Ref<LevelSummaryBase> summary = made->GetComponent<LevelSummaryBase>();
    summary->DecodePicturesAhead();
    // The level's own frames first, so that the measured ones begin with the summary's appearance alone.
    for (int frame = 0; frame < 30; frame++) {
        harness.Step();
        Rendering::DrawFrame();
        Rendering::Present();
    }
    ThreadPool::WaitUntilIdle();
    made->SetActive(true);
    summary->StartRoutine(summary->ShowSummaryRoutine(
        std::make_shared<GameLevel>("ClassicGame"),
        std::make_shared<LevelResultStats>(
            LevelResultStats{.levelPassed = true, .answersCorrect = 7, .answersWrong = 1, .rewardCoins = 12})));
    return true;
}

/// A saved level log of the current player.
void AddLog(const std::string& levelName, std::vector<ProtoMiniLogTrial> trials, int64_t date) {
    const ProtoMiniLog log{.levelName = levelName, .startDate = date, .trials = std::move(trials)};
    PlayerHandler::CurrentPlayer()->MiniLogs()->SaveMiniLog(std::make_shared<ProtoMiniLog>(log));
}

ProtoMiniLogTrial Answer(const std::string& target, const std::string& answer) {
    return {.target = target, .answer = answer, .answerWasCorrect = target == answer, .trialSelectableTime = 3};
}

PlayerProgress& Progress() {
    return *PlayerHandler::CurrentPlayer()->progress();
}

Ref<StickerObject> WaitingSticker() {
    const Ref<StickerBookModule> book = GameModule::FindModule<StickerBookModule>();
    return book ? book->PendingObject() : nullptr;
}

/// The first card of the shop that the child can wear.
Ref<ShopCard> FirstWearable() {
    const Ref<ShopScreen> shop = GameModule::FindModule<ShopScreen>();
    if (!shop) return nullptr;
    for (const Ref<ShopCard>& tile : shop->shopContents->CurrentCards())
        if (tile->GetCard()->Category() == CardCategory::WEARABLE && tile->sceneObject->ActiveInHierarchy())
            return tile;
    return nullptr;
}

/// The shop with all its cards in place, and coins enough to buy some.
bool OpenShop(Harness& harness) {
    Progress().ChangeCoinCount(100);
    const auto loaded = [] {
        const Ref<ShopScreen> shop = GameModule::FindModule<ShopScreen>();
        return shop && shop->shopContents->AllCardsLoaded();
    };
    return Open(harness, "ShopScreen", loaded, 0.5);
}

/// From the shell's first scene, a switch to the scene as a tap on the way there starts it: the curtain falls, the
/// scene loads behind it, and the curtain rises on it.
std::function<bool(Harness&)> SwitchTo(SceneName scene) {
    return [scene](Harness& harness) {
        harness.StartSceneText("[{TolvaniInitializer: {}}]", "InfoScreen");
        harness.Run(1);
        Game::Instance()->ActivateModule(scene, true);
        return true;
    };
}

const std::vector<MovingScreen>& MovingScreens() {
    static const std::vector<MovingScreen> screens = {
        {.name = "PlayerSelectorOpening", .start = [](Harness& harness) { return Open(harness, "PlayerSelector"); }},
        {.name = "TermsOpening",
         .start =
             [](Harness& harness) {
                 GameConstants::SelectEdition(GameID::WendraLearnEditable);
                 return Open(harness, "PlayerSelector");
             },
         .player = false},
        {.name = "LoginOpening",
         .start = [](Harness& harness) { return Open(harness, "LoginScreen"); },
         .player = false},
        {.name = "NewPlayerFormOpening",
         .start = [](Harness& harness) { return Open(harness, "NewPlayerForm"); },
         .player = false},
        {.name = "AvatarTurned",
         .start = [](Harness& harness) { return Open(harness, "PlayerAvatarCustomization", Opened, 1); },
         .during =
             [](Harness&, int frame) {
                 SlideOn(frame, 0, {320, 360}, {200, 360}, 60);
                 SlideOn(frame, 90, {200, 360}, {440, 360}, 80);
             }},
        {.name = "AvatarDressed",
         .start = [](Harness& harness) { return Open(harness, "PlayerAvatarCustomization", Opened, 1); },
         .during =
             [](Harness& harness, int frame) {
                 for (int choice = 0; choice < 4; choice++) {
                     const char* row = choice % 2 ? "Shirt" : "Hair";
                     TapOn(harness, frame, choice * 50,
                           [&] { return SceneObject::Find(fmt::format("{}/Colors/Color_{}", row, choice / 2 + 1)); });
                 }
             }},
        {.name = "ShopBuying",
         .start = [](Harness& harness) { return OpenShop(harness) && FirstWearable(); },
         .during =
             [](Harness& harness, int frame) {
                 TapOn(harness, frame, 0, [] {
                     const Ref<ShopCard> tile = FirstWearable();
                     return tile ? tile->sceneObject : nullptr;
                 });
                 TapOn(harness, frame, 40, [] { return SceneObject::Find("BuyButton"); });
             }},
        {.name = "ShopWalking",
         .start = OpenShop,
         .during =
             [](Harness& harness, int frame) {
                 // To the stall's far end and back, twice.
                 for (int leg = 0; leg < 4; leg++)
                     TapOn(harness, frame, leg * 50,
                           [leg] { return SceneObject::Find(leg % 2 ? "LeftArrow" : "RightArrow"); });
             }},
        {.name = "StickerPlaced",
         .start =
             [](Harness& harness) {
                 const std::shared_ptr<StickerBook> book = StickerBook::Of(Progress());
                 book->PendingStickers() = {5, 8, 2};
                 book->Save();
                 return Open(harness, "StickerBook", [] { return static_cast<bool>(WaitingSticker()); }, 1);
             },
         .during =
             [](Harness& harness, int frame) {
                 for (int sticker = 0; sticker < 3; sticker++)
                     TapOn(harness, frame, sticker * 65, [] {
                         const Ref<StickerObject> waiting = WaitingSticker();
                         return waiting ? waiting->sceneObject : nullptr;
                     });
             }},
        {.name = "SummaryCorrectAndWrongFlyIn",
         .start = [](Harness& harness) { return SummaryOverClassic(harness, "LevelSummaryCorrectAndWrong"); }},
        {.name = "SummaryAvatarFlyIn",
         .start = [](Harness& harness) { return SummaryOverClassic(harness, "LevelSummaryAvatar"); }},
        {.name = "SummaryStarsFlyIn",
         .start = [](Harness& harness) { return SummaryOverClassic(harness, "LevelSummary"); }},
        {.name = "RewardScreenCounting",
         .start =
             [](Harness& harness) {
                 Progress().ChangeCoinCount(20);
                 RewardScreen::correctCount = 11;
                 RewardScreen::wrongCount = 2;
                 RewardScreen::coins = 14;
                 RewardScreen::levelWasPassed = true;
                 return Open(harness, "RewardScreen");
             }},
        {.name = "FireworksReward", .start = SwitchTo(SceneName::FireworksReward), .frames = 400},
        {.name = "GameEndOpening",
         .start =
             [](Harness& harness) {
                 const auto open = [] { return MapScreen::Instance() && MapScreen::Instance()->EnableInputs(); };
                 if (!Open(harness, "MapScreen", open, 0.5)) return false;
                 Progress().SetSetting(ProgressID::gameFinished, 0);
                 MapScreen::Instance()->HandleNoMoreLevels();
                 return true;
             }},
        {.name = "LearnedLettersOpening",
         .start =
             [](Harness& harness) {
                 for (const char* letter : {"A", "I", "S", "U", "E"})
                     PlayerKnowledge::IncreaseItemKnowledge(letter, 5);
                 AddLog("Letters",
                        {Answer("M", "N"), Answer("M", "M"), Answer("M", "N"), Answer("M", "M"), Answer("M", "M")},
                        1'700'000'000'000);
                 LearnedLettersScreen::newLetters = {"S", "U"};
                 return Open(harness, "LearnedLettersScreen");
             },
         .frames = 300},
        {.name = "ProgressFeedbackPouring",
         .start =
             [](Harness& harness) {
                 for (const char* letter : {"A", "i", "S", "U", "e", "E"})
                     PlayerKnowledge::IncreaseItemKnowledge(letter, 5);
                 Progress().PutToDictionary(ProgressID::ProgressFeedback, 1, 49);
                 for (const int type : {0, 1, 1, 2})
                     ProgressFeedbackModule::AddProgress(type);
                 return Open(harness, "ProgressFeedback");
             },
         .frames = 300},
        {.name = "DeskOpening", .start = [](Harness& harness) { return Open(harness, "DeskLevelSelector"); }},
        {.name = "ListScrolled",
         .start = [](Harness& harness) { return Open(harness, "ListLevelSelector", Opened, 1); },
         .during =
             [](Harness&, int frame) {
                 if (frame % 10 != 0 || frame >= 160) return;
                 Input::FeedMouseMove({640, 330});
                 Input::FeedWheel({0, frame < 80 ? -1.0f : 1.0f});
             }},
        {.name = "StarsOpening", .start = [](Harness& harness) { return Open(harness, "StarsLevelSelector"); }},
        {.name = "MapScreenOpening", .start = [](Harness& harness) { return Open(harness, "MapScreen"); }},
        {.name = "SwitchToDesk", .start = SwitchTo(SceneName::DeskLevelSelector)},
        {.name = "SwitchToShop", .start = SwitchTo(SceneName::ShopScreen)},
        {.name = "SwitchToMap", .start = SwitchTo(SceneName::MapScreen)},
    };
    return screens;
}

/// Where WENDRA_FRAME_PICTURES names a folder, the row's picture halfway through its frames goes there, to see what
/// was measured.
void SavePicture(const std::string& name) {
    const char* folder = std::getenv("WENDRA_FRAME_PICTURES");
    if (!folder) return;
    std::filesystem::create_directories(folder);
    std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
        << AsText(Rendering::Screenshot().EncodePng());
}

/// What the row's process sends back.
struct Outcome {
    bool started = false;
    int errors = 0;
    int frames = 0;
    double seconds = 0;
    double cpuSeconds = 0;
    double longestSeconds = 0;
    double medianSeconds = 0;
    double drawCalls = 0;
    double triangles = 0;
};

Outcome MeasureHere(const MovingScreen& screen) {
    using Clock = std::chrono::steady_clock;
    const TemporaryHome home;
    Outcome outcome;
    const LoggedErrors errors(outcome.errors);
    {
        Harness harness;
        harness.AllowError("");
        std::optional<PlayerSession> session;
        if (screen.player) session.emplace();
        // By the time a child reaches a screen, the drawing's quality suits the machine and its programs are made.
        Rendering::DrawFrame();
        Rendering::Present();
        outcome.started = screen.start(harness);
        if (outcome.started) {
            std::vector<double> lengths;
            const double cpuStart = ProcessCpuSeconds();
            const auto wallStart = Clock::now();
            for (int frame = 0; frame < screen.frames; frame++) {
                const auto frameStart = Clock::now();
                if (screen.during) screen.during(harness, frame);
                harness.Step();
                Rendering::DrawFrame();
                Rendering::Present();
                lengths.push_back(std::chrono::duration<double>(Clock::now() - frameStart).count());
                if (frame == screen.frames / 2) SavePicture(screen.name);
            }
            outcome.seconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
            outcome.cpuSeconds = ProcessCpuSeconds() - cpuStart;
            outcome.frames = screen.frames;
            std::ranges::sort(lengths);
            outcome.longestSeconds = lengths.back();
            outcome.medianSeconds = lengths[lengths.size() / 2];
            outcome.drawCalls = Rendering::Statistics().drawCalls;
            outcome.triangles = Rendering::Statistics().triangles;
        }
    }
    return outcome;
}

void ScreenFrame(benchmark::State& state, const MovingScreen& screen) {
    MeasureEachRunApart<Outcome>(
        state, [&] { return MeasureHere(screen); },
        [&](const Outcome& outcome) {
            if (!outcome.started) {
                state.SkipWithError("The screen never began to move");
                return false;
            }
            state.SetIterationTime(outcome.seconds / outcome.frames);
            state.counters["process_cpu_ms"] = outcome.cpuSeconds * 1000 / outcome.frames;
            state.counters["median_ms"] = outcome.medianSeconds * 1000;
            state.counters["longest_ms"] = outcome.longestSeconds * 1000;
            state.counters["errors"] = outcome.errors;
            state.counters["draw_calls"] = outcome.drawCalls;
            state.counters["triangles"] = outcome.triangles;
            return true;
        });
}

[[maybe_unused]] const bool registered = [] {
    for (const MovingScreen& screen : MovingScreens())
        benchmark::RegisterBenchmark(screen.name, [&screen](benchmark::State& state) { ScreenFrame(state, screen); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    return true;
}();

}
}
